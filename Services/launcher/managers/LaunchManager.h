#pragma once
// LaunchManager<Item, Builder, SourceAccess>: one program-wide list of launch
// items, rebuilt from its source whenever it is asked for, handed out as a
// counted view, and written back where the source allows it.

#include "managers/ItemList.h"
#include "managers/LICollection.h"
#include "managers/SourceAccess.h"
#include "tarnwell/event.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Orvo::Services::Launcher {

template <class Item, class Builder, class SourceAccess>
class LaunchManager {
public:
    // Fired by Update with the item's index.
    tarnwell::LuaEvent<std::int32_t> OnUpdate;

    LaunchManager(Builder builder, SourceAccess access) : builder_(std::move(builder)), access_(std::move(access)) {}
    LaunchManager(const LaunchManager&) = delete;
    LaunchManager& operator=(const LaunchManager&) = delete;

    // Rebuilds the list from the source and returns a new view of it, with one
    // reference for the caller.
    boost::intrusive_ptr<LICollection<Item>> GetLaunchItems() {
        builder_(items_);
        return new LICollection<Item>(items_);
    }

    // Copies the item's texts into the listed entry of the same index (if any)
    // and writes the item to the source; fires OnUpdate either way. The source's
    // answer (false for read-only sources).
    bool Update(const Item& item) {
        if constexpr (std::is_same_v<SourceAccess, SlotSourceAccess>) {
            for (const auto& entry : items_) {
                if (entry->GetIndex() != item.GetIndex()) continue;
                entry->SetName(item.GetName());
                entry->SetIndex(item.GetIndex());
                entry->SetPath(item.GetPath());
                entry->SetIconPath(item.GetIconPath());
                break;
            }
        }
        const bool written = access_.Write(item);
        OnUpdate.Invoke(item.GetIndex());
        return written;
    }

    Builder& GetBuilder() { return builder_; }

private:
    ItemList<Item> items_;
    Builder builder_;
    SourceAccess access_;
};

}  // namespace Orvo::Services::Launcher
