#pragma once
// A manager's list of launch items. Items are shared: a script's handle keeps
// its item alive and readable when the next rebuild replaces or drops it.

#include <memory>
#include <vector>

namespace Orvo::Services::Launcher {

template <class Item>
using ItemList = std::vector<std::shared_ptr<Item>>;

// Resizes to count entries: entries from count on are dropped, new ones are
// default items; the others stay.
template <class Item>
void ResizeItems(ItemList<Item>& items, std::size_t count) {
    const std::size_t old = items.size();
    items.resize(count);
    for (std::size_t i = old; i < count; ++i) items[i] = std::make_shared<Item>();
}

}  // namespace Orvo::Services::Launcher
