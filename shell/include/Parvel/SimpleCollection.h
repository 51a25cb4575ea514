#pragma once
// SimpleCollection<T>: a growing list of records that a service (or a script) fills and a list view shows.
// Appending fires no change event: a view that already shows the collection learns of new records only when
// it reads the collection again (a reset, or the collection given to it anew). A record never moves when the
// list grows, and a handle to one (GetItemHandle) keeps it alive for as long as it is held, also after the
// collection is gone. Counted like every collection. UI thread only.

#include "ondrel/lists/ICollection.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Parvel {

template <class T>
class SimpleCollection : public ondrel::ICollection<T> {
public:
    std::uint32_t GetCount() override { return count_; }

    // The record at the index; null outside the collection.
    T* GetItem(std::uint32_t index) override {
        if (index >= count_) return nullptr;
        const Place place = Locate(index);
        return &(*blocks_[place.block])[place.offset];
    }

    // A handle sharing the record's block; null outside the collection.
    std::shared_ptr<T> GetItemHandle(std::uint32_t index) override {
        if (index >= count_) return nullptr;
        const Place place = Locate(index);
        const std::shared_ptr<Block>& block = blocks_[place.block];
        return std::shared_ptr<T>(block, &(*block)[place.offset]);
    }

    // Appends a copy of the record, silently (see above).
    void AddItem(T item) {
        if (blocks_.empty() || blocks_.back()->size() == blocks_.back()->capacity()) {
            auto block = std::make_shared<Block>();
            block->reserve(std::size_t{kFirstBlockSize} << blocks_.size());
            blocks_.push_back(std::move(block));
        }
        blocks_.back()->push_back(std::move(item));
        ++count_;
    }

private:
    // Records live in blocks that are filled up to their reserved size and never reallocated, so a record keeps
    // its address; block k holds kFirstBlockSize << k records, so n records take about log2(n) allocations
    // instead of one each, and a handle shares its block's ownership.
    using Block = std::vector<T>;
    static constexpr std::uint32_t kFirstBlockSize = 8;

    struct Place {
        std::size_t block;
        std::size_t offset;
    };

    // Block k starts at index kFirstBlockSize * (2^k - 1).
    static Place Locate(std::uint32_t index) {
        std::size_t block = 0;
        std::uint64_t start = 0;
        for (std::uint64_t size = kFirstBlockSize; index >= start + size; size *= 2) {
            start += size;
            ++block;
        }
        return {block, static_cast<std::size_t>(index - start)};
    }

    std::vector<std::shared_ptr<Block>> blocks_;
    std::uint32_t count_ = 0;
};

}  // namespace Parvel
