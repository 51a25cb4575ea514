#pragma once
// LICollection<Item>: a view of a manager's current list for the list
// generators and scripts. It holds no items: it reads the manager's list as it
// is now. It never raises change events.

#include "managers/ItemList.h"
#include "ondrel/lists/ICollection.h"

namespace Orvo::Services::Launcher {

template <class Item>
class LICollection final : public ondrel::ICollection<Item> {
public:
    explicit LICollection(const ItemList<Item>& items) : items_(&items) {}

    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(items_->size()); }
    // Null when the index is not below the count.
    Item* GetItem(std::uint32_t index) override { return index < items_->size() ? (*items_)[index].get() : nullptr; }
    // The item itself, shared: it stays alive while the handle is held, whatever
    // the next rebuild does.
    std::shared_ptr<Item> GetItemHandle(std::uint32_t index) override {
        return index < items_->size() ? (*items_)[index] : nullptr;
    }

private:
    const ItemList<Item>* items_;
};

}  // namespace Orvo::Services::Launcher
