/*
 * Keeps shared dialog items in the order they were appended and answers null for an index past the
 * end.
 */
#include "Parvel/DialogItemCollection.h"

#include "Parvel/DialogItem.h"

namespace Parvel {

DialogItem* DialogItemCollection::GetItem(std::uint32_t index) {
    return index < items_.size() ? items_[index].get() : nullptr;
}

std::shared_ptr<DialogItem> DialogItemCollection::GetItemHandle(std::uint32_t index) {
    return index < items_.size() ? items_[index] : nullptr;
}

void DialogItemCollection::Append(std::shared_ptr<DialogItem> item) {
    items_.push_back(std::move(item));
    // Fired after the push, so listeners already find the item.
    ItemsAdded.Invoke(GetCount() - 1, 1);
}

}  // namespace Parvel
