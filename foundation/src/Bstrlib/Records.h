#pragma once
// The record routines beneath BString: creation, growth and editing of tagbstring records.
// Records and their blocks come from the system allocator (fast_malloc), so a string created in one
// library may be released in another. Every editing routine that reads units while writing a record
// first checks whether those units lie inside the record's block and then works from a copy.

#include "Bstrlib/tagbstring.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace Bstrlib::records {

// The largest length a string can reach (its capacity, terminator included, still fits in 32 bits).
constexpr std::int32_t kMaxLength = std::numeric_limits<std::int32_t>::max() - 1;

// A record of exactly capacity units (>= 1), length 0, one share; throws std::bad_alloc.
tagbstring* Create(std::int32_t capacity);
// Frees block and record (a record carved from a shared block gives back its share of that block).
void Destroy(tagbstring* record) noexcept;

// ---- records carved from a shared block (BStringBatch) --------------------------------------------------------
// A block that records are carved from in a row, each with its units right after it. It is freed when the last
// of its shares goes: one per record carved, and the carver's while it still carves from it.
struct SharedBlock {
    std::atomic<std::int64_t> shares;
};
// Where the first record of a block starts; records follow at multiples of 8 bytes.
constexpr std::size_t kSharedBlockHeader = 8;
static_assert(sizeof(SharedBlock) <= kSharedBlockHeader && alignof(tagbstring) <= kSharedBlockHeader);
// The carver's share of a block: more than the records any block holds, so that carving a record needs no
// change to the count; the carver gives back what it did not carve when it leaves the block.
constexpr std::int64_t kCarverShares = std::int64_t{1} << 40;

// A block of `bytes` (header included, at least kSharedBlockHeader) held by its carver; throws std::bad_alloc.
SharedBlock* CreateSharedBlock(std::size_t bytes);
// The bytes a record of capacity units takes in a block, rounded up so the next record stays aligned.
constexpr std::size_t CarvedSize(std::int32_t capacity) {
    return (sizeof(tagbstring) + static_cast<std::size_t>(capacity) * sizeof(char16_t) + 7) & ~std::size_t{7};
}
// A record of exactly capacity units (>= 1), length 0, one share, at `offset` bytes into the block (a multiple
// of 8 with CarvedSize(capacity) bytes of room from there, not below kSharedBlockHeader).
tagbstring* CreateAt(SharedBlock& block, std::size_t offset, std::int32_t capacity) noexcept;
// The carver leaves the block after carving `carved` records that are still counted.
void LeaveSharedBlock(SharedBlock& block, std::int64_t carved) noexcept;

// The growth rule: makes the capacity at least n (n counts the terminator), rounding the target up to the
// next power of two above n (minimum 8). False (record unchanged) when the record is malformed, n < 1,
// n does not fit 32 bits, or no memory can be had.
bool Grow(tagbstring& record, std::int64_t n);

// Whether p points into the record's block.
bool IsInside(const tagbstring& record, const char16_t* p);

// Moves count units (none when count <= 0); the ranges may overlap.
void MoveUnits(char16_t* target, const char16_t* source, std::int64_t count) noexcept;

// Replaces the contents by count units; the capacity must exceed count (no growth).
void CopyInto(tagbstring& record, const char16_t* units, std::int32_t count) noexcept;
// Appends count units. False (record unchanged) when the result cannot be held.
bool Append(tagbstring& record, const char16_t* units, std::int32_t count);
// Inserts count units at pos (>= 0); a gap between the end and pos is filled with fill.
bool Insert(tagbstring& record, std::int32_t pos, const char16_t* units, std::int32_t count, char16_t fill);
// Inserts count (>= 0) copies of fill at pos (>= 0); a gap between the end and pos is filled with fill too.
bool InsertFill(tagbstring& record, std::int32_t pos, std::int32_t count, char16_t fill);

enum class ReplaceResult { Done, TooLong, Failed };
// Replaces len units at pos by count units. When pos + len reaches the end the units are written at pos
// (a gap before pos padded with fill) and the string ends after them.
ReplaceResult Replace(tagbstring& record, std::int32_t pos, std::int32_t len, const char16_t* units,
                      std::int32_t count, char16_t fill);
// Deletes len units at pos; requires pos >= 0 and len >= 0. A deletion reaching the end truncates at pos.
void Delete(tagbstring& record, std::int32_t pos, std::int32_t len) noexcept;

}  // namespace Bstrlib::records
