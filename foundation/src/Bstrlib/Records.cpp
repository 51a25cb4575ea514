#include "Records.h"

#include "platform/FastAlloc.h"

#include <cstring>
#include <functional>
#include <new>

namespace Bstrlib::records {
namespace {

char16_t* AllocateBlock(std::int64_t units) {
    return static_cast<char16_t*>(fast_malloc(static_cast<std::size_t>(units) * sizeof(char16_t)));
}

char16_t* ReallocateBlock(char16_t* block, std::int64_t units) {
    return static_cast<char16_t*>(fast_realloc(block, static_cast<std::size_t>(units) * sizeof(char16_t)));
}

// 8 below 8; otherwise the least power of two strictly greater than n, or n itself when that overflows.
std::int64_t GrowthTarget(std::int64_t n) {
    if (n < 8) return 8;
    std::int64_t target = 16;
    while (target <= n) target *= 2;
    return target > std::numeric_limits<std::int32_t>::max() ? n : target;
}

// The block that comes with the record's own allocation (see Create). It cannot be reallocated or freed alone:
// a string that outgrows it moves to a block of its own and leaves it unused.
char16_t* InlineBlock(tagbstring& record) {
    return reinterpret_cast<char16_t*>(reinterpret_cast<unsigned char*>(&record) + sizeof(tagbstring));
}

bool HasInlineBlock(tagbstring& record) { return record.data == InlineBlock(record); }

void FreeBlock(tagbstring& record) {
    if (!HasInlineBlock(record)) fast_free(record.data);
}

// Moves the used units into a fresh block of `units`; false (record unchanged) without memory.
bool MoveToNewBlock(tagbstring& record, std::int64_t units) {
    char16_t* block = AllocateBlock(units);
    if (block == nullptr) return false;
    std::memcpy(block, record.data, static_cast<std::size_t>(record.length) * sizeof(char16_t));
    FreeBlock(record);
    record.data = block;
    record.capacity = static_cast<std::int32_t>(units);
    record.data[record.length] = 0;
    return true;
}

// A record of exactly capacity units, length 0, one share, placed at `place` with its units right after it.
tagbstring* PlaceRecord(void* place, std::int32_t capacity, std::int32_t blockOffset) noexcept {
    auto* record = new (place) tagbstring{capacity, 0, nullptr, 1, blockOffset};
    record->data = InlineBlock(*record);
    record->data[0] = 0;
    return record;
}

// Takes `count` shares from the block and frees it when they were the last.
void ReleaseShares(SharedBlock& block, std::int64_t count) noexcept {
    if (block.shares.fetch_sub(count, std::memory_order_acq_rel) == count) {
        block.~SharedBlock();
        fast_free(&block);
    }
}

}  // namespace

tagbstring* Create(std::int32_t capacity) {
    // The record and its first block are one allocation: most strings are made once at their size and never
    // grow, and this halves what making and freeing one costs.
    if (capacity < 1) throw std::bad_alloc();
    void* memory = fast_malloc(sizeof(tagbstring) + static_cast<std::size_t>(capacity) * sizeof(char16_t));
    if (memory == nullptr) throw std::bad_alloc();
    return PlaceRecord(memory, capacity, 0);
}

void Destroy(tagbstring* record) noexcept {
    if (record == nullptr) return;
    FreeBlock(*record);
    const std::int32_t blockOffset = record->blockOffset;
    record->~tagbstring();
    if (blockOffset == 0) {
        fast_free(record);
    } else {
        ReleaseShares(*reinterpret_cast<SharedBlock*>(reinterpret_cast<unsigned char*>(record) - blockOffset), 1);
    }
}

SharedBlock* CreateSharedBlock(std::size_t bytes) {
    void* memory = fast_malloc(bytes);
    if (memory == nullptr) throw std::bad_alloc();
    return new (memory) SharedBlock{kCarverShares};
}

tagbstring* CreateAt(SharedBlock& block, std::size_t offset, std::int32_t capacity) noexcept {
    return PlaceRecord(reinterpret_cast<unsigned char*>(&block) + offset, capacity, static_cast<std::int32_t>(offset));
}

void LeaveSharedBlock(SharedBlock& block, std::int64_t carved) noexcept {
    ReleaseShares(block, kCarverShares - carved);
}

bool Grow(tagbstring& record, std::int64_t n) {
    if (record.length < 0 || record.capacity < record.length || n < 1) return false;
    if (n > std::numeric_limits<std::int32_t>::max()) return false;
    if (n < record.capacity) return true;
    const std::int64_t target = GrowthTarget(n);
    if (target <= record.capacity) return true;

    if (record.data == nullptr) {
        char16_t* block = AllocateBlock(target);
        if (block == nullptr) return false;
        record.data = block;
        record.capacity = static_cast<std::int32_t>(target);
        record.data[record.length] = 0;
        return true;
    }

    // A block filled at most seven eighths is copied into a fresh one (only the used units move);
    // a fuller one is reallocated, which may copy the whole block. The record's own block is never reallocated.
    const std::int64_t capacity = record.capacity;
    const std::int64_t length = record.length;
    if (HasInlineBlock(record)) return MoveToNewBlock(record, target) || MoveToNewBlock(record, n);
    if (7 * capacity >= 8 * length && MoveToNewBlock(record, target)) return true;
    std::int64_t obtained = target;
    char16_t* block = ReallocateBlock(record.data, target);
    if (block == nullptr) {
        obtained = n;
        block = ReallocateBlock(record.data, n);
    }
    if (block == nullptr) return false;
    record.data = block;
    record.capacity = static_cast<std::int32_t>(obtained);
    record.data[record.length] = 0;
    return true;
}

bool IsInside(const tagbstring& record, const char16_t* p) {
    if (record.data == nullptr || p == nullptr) return false;
    const std::less<const char16_t*> before;
    return !before(p, record.data) && before(p, record.data + record.capacity);
}

}  // namespace Bstrlib::records
