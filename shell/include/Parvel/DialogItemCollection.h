#pragma once
// DialogItemCollection: the children of a dialog item, as the list machinery reads them (a change-notifying
// collection shared by counted references). Items live in cells of their own, so a handle to an item stays
// valid however the collection changes and whoever lets go of it last. UI thread only.

#include "ondrel/lists/ICollection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Parvel {

class DialogItem;

class DialogItemCollection final : public ondrel::ICollection<DialogItem> {
public:
    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(items_.size()); }
    // The item at the index; null outside the collection.
    DialogItem* GetItem(std::uint32_t index) override;
    // The item's own cell; null outside the collection.
    std::shared_ptr<DialogItem> GetItemHandle(std::uint32_t index) override;

    // Appends the item; fires ItemsAdded(its index, 1).
    void Append(std::shared_ptr<DialogItem> item);

private:
    std::vector<std::shared_ptr<DialogItem>> items_;
};

}  // namespace Parvel
