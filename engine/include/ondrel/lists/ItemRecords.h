#pragma once
// The records of a generator's realized items: one per item from its realization to its destruction (pending
// items included), ordered by list index and found by index, item or node.

#include "ondrel/lists/IListItem.h"

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include <cstdint>

namespace ondrel {

enum class ItemKind { Normal, Head, Tail };

struct ItemRecord {
    std::uint32_t index;
    IListItem* item;
    // The item's Node (its virtual base), the key by which scene nodes find their item.
    Node* node;
    ItemKind kind;
};

struct ByIndex {};
struct ByItem {};
struct ByNode {};

using ItemRecords = boost::multi_index_container<
    ItemRecord,
    boost::multi_index::indexed_by<
        boost::multi_index::ordered_unique<boost::multi_index::tag<ByIndex>,
                                           boost::multi_index::member<ItemRecord, std::uint32_t, &ItemRecord::index>>,
        boost::multi_index::hashed_unique<boost::multi_index::tag<ByItem>,
                                          boost::multi_index::member<ItemRecord, IListItem*, &ItemRecord::item>>,
        boost::multi_index::hashed_unique<boost::multi_index::tag<ByNode>,
                                          boost::multi_index::member<ItemRecord, Node*, &ItemRecord::node>>>>;

}  // namespace ondrel
