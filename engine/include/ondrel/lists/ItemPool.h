#pragma once
// ItemPool: items kept for reuse. The most recently pooled item is handed out first; an item is pooled at
// most once. The pool does not own its items: its owner deletes what it empties out.

#include "ondrel/lists/IListItem.h"

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/identity.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>

#include <cstddef>
#include <vector>

namespace ondrel {

class ItemPool {
public:
    // False when the item is already pooled.
    bool Push(IListItem* item) { return items_.push_back(item).second; }

    // The most recently pooled item, removed from the pool; null when empty.
    IListItem* Pop() {
        if (items_.empty()) {
            return nullptr;
        }
        IListItem* item = items_.back();
        items_.pop_back();
        return item;
    }

    // Every pooled item, the pool left empty.
    std::vector<IListItem*> TakeAll() {
        std::vector<IListItem*> all(items_.begin(), items_.end());
        items_.clear();
        return all;
    }

    bool Contains(IListItem* item) const { return items_.get<1>().count(item) != 0; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

private:
    boost::multi_index_container<
        IListItem*,
        boost::multi_index::indexed_by<boost::multi_index::sequenced<>,
                                       boost::multi_index::hashed_unique<boost::multi_index::identity<IListItem*>>>>
        items_;
};

}  // namespace ondrel
