#pragma once
// ICollectionNotify: the change contract of every collection a list shows. Observers learn exactly which
// positions changed, so a list adds, drops or refreshes only the affected items. Events fire after the change
// has been made (a handler sees the new state) and only on the UI thread.
//
// Indices and counts are positions in whatever the notifier orders: collection positions for a collection,
// view positions for a collection view, list indices for a generator.

#include "ondrel/Export.h"
#include "tarnwell/event.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API ICollectionNotify {
public:
    // (index, count)
    using RangeEvent = tarnwell::event<std::uint32_t, std::uint32_t>;
    // (from, to, count): the count items that stood at `from` now stand at `to`.
    using MoveEvent = tarnwell::event<std::uint32_t, std::uint32_t, std::uint32_t>;
    using ResetEvent = tarnwell::event<>;

    ICollectionNotify() = default;
    ICollectionNotify(const ICollectionNotify&) = delete;
    ICollectionNotify& operator=(const ICollectionNotify&) = delete;
    virtual ~ICollectionNotify();

    virtual std::uint32_t GetCount() = 0;

    // count items now stand at index … index + count - 1; those from index on moved up by count.
    RangeEvent ItemsAdded;
    // The count items that stood at index … were removed; later items moved down by count.
    RangeEvent ItemsRemoved;
    // The items at index … index + count - 1 have new content; positions are unchanged.
    RangeEvent ItemsReplaced;
    MoveEvent ItemsMoved;
    // Anything may have changed: observers read the whole collection again.
    ResetEvent CollectionReset;
};

}  // namespace ondrel
