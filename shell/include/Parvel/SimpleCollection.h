#pragma once
// SimpleCollection<T>: a growing list of records that a service (or a script) fills and a list view shows.
// Appending fires no change event: a view that already shows the collection learns of new records only when
// it reads the collection again (a reset, or the collection given to it anew). Records live in cells of their
// own, so a record never moves when the list grows and a handle to one (GetItemHandle) stays valid for as
// long as it is held. Counted like every collection. UI thread only.

#include "ondrel/lists/ICollection.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Parvel {

template <class T>
class SimpleCollection : public ondrel::ICollection<T> {
public:
    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(items_.size()); }

    // The record at the index; null outside the collection.
    T* GetItem(std::uint32_t index) override { return index < items_.size() ? items_[index].get() : nullptr; }

    // The record's own cell; null outside the collection.
    std::shared_ptr<T> GetItemHandle(std::uint32_t index) override {
        return index < items_.size() ? items_[index] : nullptr;
    }

    // Appends a copy of the record, silently (see above).
    void AddItem(T item) { items_.push_back(std::make_shared<T>(std::move(item))); }

private:
    std::vector<std::shared_ptr<T>> items_;
};

}  // namespace Parvel
