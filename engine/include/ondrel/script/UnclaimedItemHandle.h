#pragma once
// Script handles of list items that no generator has taken yet (ondrel/lists/UnclaimedItems.h): such a handle
// owns its item until a generator claims it, and from then on leaves it to the generator.

#include "ondrel/lists/IListItem.h"
#include "ondrel/lists/UnclaimedItems.h"

#include "tarnwell/swig/Runtime.h"

namespace ondrel::script {

// The release of such a handle; its argument is the item as an IListItem.
inline void ReleaseUnclaimedItem(void* item) { lists::ReleaseUnclaimed(static_cast<IListItem*>(item)); }

// Turns an owned handle of the item into one that keeps it only until a generator claims it. A handle that
// does not own its item is left alone: the item is not the script's to give.
inline void KeepUntilClaimed(swig_lua_userdata* proxy, IListItem* item) {
    if (proxy == nullptr || proxy->own == 0 || item == nullptr) {
        return;
    }
    lists::MarkUnclaimed(item);
    proxy->release = &ReleaseUnclaimedItem;
    proxy->releaseArg = item;
}

}  // namespace ondrel::script
