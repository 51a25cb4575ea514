#pragma once
// A music query's records as a snapshot: filled once by the operation that builds it, never changed after, so
// it never fires its change events or QueryOutDated. The records are shared with the database's lists and
// with every script handle.

#include "IQueryResult.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Parvel::database {

template <class T>
class MusicQueryResult final : public IQueryResult<T> {
public:
    explicit MusicQueryResult(std::vector<std::shared_ptr<T>> items = {}) : items_(std::move(items)) {}

    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(items_.size()); }
    // The item itself (not a copy); null at or past GetCount.
    T* GetItem(std::uint32_t index) override { return index < items_.size() ? items_[index].get() : nullptr; }
    // The shared item, so a script's handle keeps it alive.
    std::shared_ptr<T> GetItemHandle(std::uint32_t index) override {
        return index < items_.size() ? items_[index] : nullptr;
    }

private:
    const std::vector<std::shared_ptr<T>> items_;
};

template <class T>
QueryResultPtr<T> MakeMusicQueryResult(std::vector<std::shared_ptr<T>> items = {}) {
    return QueryResultPtr<T>(new MusicQueryResult<T>(std::move(items)));
}

}  // namespace Parvel::database
