#include "ondrel/BlockPool.h"

#include <algorithm>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define ONDREL_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ONDREL_POOL_POISONS 1
#endif
#endif
#ifdef ONDREL_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace ondrel {

namespace {

// Under the address sanitizer a free block is poisoned, so that a use of a part after its owner is gone is
// reported as it would be for memory of the heap.
void Poison([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) {
#ifdef ONDREL_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(start, bytes);
#endif
}

void Unpoison([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) {
#ifdef ONDREL_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(start, bytes);
#endif
}

constexpr std::size_t kAlignment = alignof(std::max_align_t);
// Chunks of about this many bytes: large enough that a page of thousands of objects takes few of them, small
// enough that a few objects do not hold much.
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kMinBlocksPerChunk = 4;

constexpr std::size_t RoundUp(std::size_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

}  // namespace

// A block and, before it, which chunk it belongs to; free blocks are linked through `nextFree`.
struct BlockPool::Slot {
    Chunk* chunk;
    Slot* nextFree;
};

struct BlockPool::Chunk {
    BlockPool* pool;
    Chunk* previous = nullptr;
    Chunk* next = nullptr;
    Slot* freeList = nullptr;
    // Blocks handed out and not yet released.
    std::size_t used = 0;
    // Blocks never handed out yet, which come after those that were.
    std::size_t untouched;

    Chunk(BlockPool* owner, std::size_t blocks) : pool(owner), untouched(blocks) {}

    static constexpr std::size_t HeaderBytes() { return RoundUp(sizeof(Chunk)); }
    static constexpr std::size_t SlotHeaderBytes() { return RoundUp(sizeof(Slot)); }

    Slot* SlotAt(std::size_t index, std::size_t slotSize) {
        return reinterpret_cast<Slot*>(reinterpret_cast<std::uint8_t*>(this) + HeaderBytes() + index * slotSize);
    }
    static void* BlockOf(Slot* slot) { return reinterpret_cast<std::uint8_t*>(slot) + SlotHeaderBytes(); }
    static Slot* SlotOf(void* block) {
        return reinterpret_cast<Slot*>(static_cast<std::uint8_t*>(block) - SlotHeaderBytes());
    }
};

BlockPool::BlockPool(std::size_t size, std::size_t alignment)
    : slotSize_(Chunk::SlotHeaderBytes() + RoundUp(std::max<std::size_t>(size, 1))),
      blocksPerChunk_(std::max(kMinBlocksPerChunk, (kChunkBytes - Chunk::HeaderBytes()) / slotSize_)) {
    if (alignment > kAlignment) {
        throw std::bad_alloc();
    }
}

void* BlockPool::Acquire() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (available_ == nullptr) {
        void* memory = ::operator new(Chunk::HeaderBytes() + blocksPerChunk_ * slotSize_);
        Chunk* made = new (memory) Chunk(this, blocksPerChunk_);
        Poison(made->SlotAt(0, slotSize_), blocksPerChunk_ * slotSize_);
        LinkAvailable(*made);
        ++chunkCount_;
    }
    Chunk& chunk = *available_;
    Slot* slot = chunk.freeList;
    if (slot != nullptr) {
        Unpoison(slot, slotSize_);
        chunk.freeList = slot->nextFree;
    } else {
        // Blocks are first handed out in address order, so objects made one after another have their blocks so.
        slot = chunk.SlotAt(blocksPerChunk_ - chunk.untouched, slotSize_);
        Unpoison(slot, slotSize_);
        slot->chunk = &chunk;
        --chunk.untouched;
    }
    ++chunk.used;
    ++blocksInUse_;
    if (chunk.freeList == nullptr && chunk.untouched == 0) {
        UnlinkAvailable(chunk);
    }
    return Chunk::BlockOf(slot);
}

void BlockPool::Release(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    Slot* slot = Chunk::SlotOf(block);
    Chunk& chunk = *slot->chunk;
    chunk.pool->ReleaseSlot(chunk, *slot);
}

void BlockPool::ReleaseSlot(Chunk& chunk, Slot& slot) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const bool wasFull = chunk.freeList == nullptr && chunk.untouched == 0;
    slot.nextFree = chunk.freeList;
    chunk.freeList = &slot;
    Poison(&slot, slotSize_);
    --chunk.used;
    --blocksInUse_;
    if (wasFull) {
        LinkAvailable(chunk);
    }
    // An empty chunk goes back, unless the next block would need a new one at once.
    if (chunk.used == 0 && availableCount_ > 1) {
        UnlinkAvailable(chunk);
        --chunkCount_;
        Unpoison(chunk.SlotAt(0, slotSize_), blocksPerChunk_ * slotSize_);
        chunk.~Chunk();
        ::operator delete(&chunk);
    }
}

void BlockPool::LinkAvailable(Chunk& chunk) {
    chunk.previous = nullptr;
    chunk.next = available_;
    if (available_ != nullptr) {
        available_->previous = &chunk;
    }
    available_ = &chunk;
    ++availableCount_;
}

void BlockPool::UnlinkAvailable(Chunk& chunk) {
    if (chunk.previous != nullptr) {
        chunk.previous->next = chunk.next;
    } else {
        available_ = chunk.next;
    }
    if (chunk.next != nullptr) {
        chunk.next->previous = chunk.previous;
    }
    chunk.previous = nullptr;
    chunk.next = nullptr;
    --availableCount_;
}

std::size_t BlockPool::ChunkCount() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return chunkCount_;
}

std::size_t BlockPool::BlocksInUse() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return blocksInUse_;
}

}  // namespace ondrel
