/*
 * Tracks item pointers in one shared set, so that ReleaseUnclaimed deletes only an item that is
 * still marked and has no parent.
 */
#include "ondrel/lists/UnclaimedItems.h"

#include "ondrel/ReleasedAssets.h"
#include "ondrel/lists/IListItem.h"

#include <unordered_set>

namespace ondrel::lists {
namespace {

std::unordered_set<const IListItem*>& Unclaimed() {
    static std::unordered_set<const IListItem*> items;
    return items;
}

}  // namespace

void MarkUnclaimed(const IListItem* item) {
    if (item != nullptr) {
        Unclaimed().insert(item);
    }
}

bool Claim(const IListItem* item) { return item != nullptr && Unclaimed().erase(item) != 0; }

void ReleaseUnclaimed(IListItem* item) {
    // Claim runs first, so the mark is removed even when a parent keeps the item.
    if (Claim(item) && item->GetParent() == nullptr) {
        DeleteReleasedAsset(item);
    }
}

}  // namespace ondrel::lists
