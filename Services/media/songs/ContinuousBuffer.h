#pragma once
// The array of record pointers that a query hands out: pointer-sized entries in one block that grows by a
// given number of bytes when full.

#include <cstddef>
#include <cstdint>

namespace Parvel::Services::Media {

class ContinuousBuffer {
public:
    using Entry = void*;
    // Growths used by the reads: 32 entries, and 8 for the playlist's stand-in records.
    static constexpr std::uint32_t kReadGrowth = 32 * sizeof(Entry);
    static constexpr std::uint32_t kFallbackGrowth = 8 * sizeof(Entry);

    ContinuousBuffer() = default;
    ~ContinuousBuffer() { release(); }
    ContinuousBuffer(const ContinuousBuffer&) = delete;
    ContinuousBuffer& operator=(const ContinuousBuffer&) = delete;

    // Stores entry at the end, first growing the block by growth bytes beyond what is needed when it is full.
    // Null (with its trace line) when no larger block can be had.
    Entry* appendData(Entry entry, std::uint32_t growth);
    // Frees the block.
    void release();
    // Forgets the entries, keeping the block for reuse.
    void clear() { used_ = 0; }

    Entry* begin() const { return base_; }
    Entry* end() const { return base_ + count(); }
    std::size_t count() const { return used_ / sizeof(Entry); }
    std::uint32_t capacity() const { return capacity_; }

private:
    Entry* base_ = nullptr;
    std::uint32_t capacity_ = 0;  // bytes
    std::uint32_t used_ = 0;      // bytes
};

}  // namespace Parvel::Services::Media
