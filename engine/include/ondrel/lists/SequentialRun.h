#pragma once
// SequentialRun: the run of a sequential generator: its entries in collection order, by position (the
// realized index, constant time) and by item node (hashed). An entry is an item or the group header that
// stands before the item with the same collection index.

#include "ondrel/Vector3F.h"
#include "ondrel/lists/IListItem.h"

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index_container.hpp>

#include <cstdint>

namespace ondrel {

struct SequentialEntry {
    SequentialEntry(std::uint32_t index, bool header) : index(index), header(header) {}

    // The node is the look-up key: change it only through SequentialRun::modify.
    Node* node = nullptr;
    mutable std::uint32_t index;
    mutable IListItem* item = nullptr;
    mutable bool header;
    mutable bool sizeValid = false;
    mutable Vector3F size;
    mutable bool pending = false;
};

using SequentialRun = boost::multi_index_container<
    SequentialEntry,
    boost::multi_index::indexed_by<
        boost::multi_index::random_access<>,
        boost::multi_index::hashed_non_unique<boost::multi_index::member<SequentialEntry, Node*, &SequentialEntry::node>>>>;

}  // namespace ondrel
