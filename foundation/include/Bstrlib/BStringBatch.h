#pragma once
// BStringBatch: makes many short strings in a row, for a reader that turns a file into records. Their records
// are carved one after the other from shared blocks instead of being allocated one by one, which saves an
// allocation and a free per string and packs the texts together in memory.
//
// The strings are ordinary strings: each is released on its own, from any thread, and may outlive the batch.
// A block's memory goes back when the batch has moved past it and the last string carved from it is released,
// so a string kept for long keeps its block (at most 16 KiB) with it. One thread uses a batch at a time.

#include "Bstrlib/BString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Bstrlib {

namespace records {
struct SharedBlock;
}  // namespace records

class BStringBatch {
public:
    BStringBatch() = default;
    BStringBatch(const BStringBatch&) = delete;
    BStringBatch& operator=(const BStringBatch&) = delete;
    // Leaves the block being carved; the strings made keep their records.
    ~BStringBatch();

    // As __UTF8ToBString: the same text in a record of the same capacity (text that is not UTF-8 gives an
    // empty string).
    BString FromUTF8(std::string_view utf8);

private:
    // Blocks start small, so that a short file's strings keep little memory, and double up to the largest.
    static constexpr std::size_t kFirstBlockBytes = 1024;
    static constexpr std::size_t kLargestBlockBytes = 16 * 1024;
    // A record larger than this is allocated on its own rather than carved.
    static constexpr std::size_t kLargestCarved = kLargestBlockBytes / 4;

    // What the UTF-8 decoding makes its records with (Create and Drop below).
    struct RecordSource;

    // A record of exactly capacity units, one share; throws std::bad_alloc.
    tagbstring* Create(std::int32_t capacity);
    // Takes back the last record Create made, unused.
    void Drop(tagbstring* record) noexcept;
    // Leaves the block being carved (if any) for a new one with room for at least leastBytes after its header.
    void StartBlock(std::size_t leastBytes);
    void LeaveBlock() noexcept;

    records::SharedBlock* block_ = nullptr;
    std::size_t blockBytes_ = 0;
    std::size_t used_ = 0;     // bytes of the block carved, its header included
    std::int64_t carved_ = 0;  // records carved from the block and not taken back
    std::size_t nextBlockBytes_ = kFirstBlockBytes;
};

}  // namespace Bstrlib
