#pragma once
// The allocator behind one script state. A script makes and drops small objects (proxies, strings, tables,
// closures) by the thousand, and the collector frees them in batches, which overflow the C library's
// per-thread caches and send every free down its slow path. Blocks of up to kLargestSmallBlock bytes are
// therefore served from free lists by size class, carved out of chunks taken from the system allocator;
// larger blocks go to the system allocator directly. Every block carries a one-word header naming its class
// (or the system allocator), so a block is returned to where it came from whatever size it has since
// shrunk or grown to. Freed small blocks stay on their lists; the chunks go back to the system allocator
// only when the allocator is destroyed, after its state has been closed.
//
// One allocator serves one state and its coroutines, which never run on two threads at once; it has no
// lock.

#include <array>
#include <cstddef>

namespace tarnwell::lua {

class SmallBlockAllocator {
public:
    // Requests of up to this many bytes are small blocks.
    static constexpr std::size_t kLargestSmallBlock = 256;

    SmallBlockAllocator() = default;
    SmallBlockAllocator(const SmallBlockAllocator&) = delete;
    SmallBlockAllocator& operator=(const SmallBlockAllocator&) = delete;
    // Returns every chunk to the system allocator: no block may be in use any more.
    ~SmallBlockAllocator();

    // A lua_Alloc: a new block for a null `block`, a free (and null) for a `newSize` of 0, otherwise the
    // block resized with its first min(oldSize, newSize) bytes kept. Null when memory is exhausted, which
    // never happens when the block shrinks. Blocks are aligned for any script value (8 bytes).
    void* Reallocate(void* block, std::size_t oldSize, std::size_t newSize);

private:
    // A class c holds blocks of c words, its first word the header; class 0 names the system allocator.
    static constexpr std::size_t kWord = 8;
    static constexpr std::size_t kClasses = (kLargestSmallBlock + kWord) / kWord + 1;
    static constexpr std::size_t kChunkBytes = 32 * 1024;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* previous;
    };

    static constexpr std::size_t ClassOf(std::size_t size) { return (size + 2 * kWord - 1) / kWord; }

    // The payload of a new block of `size` bytes; null when memory is exhausted.
    void* Allocate(std::size_t size);
    // A block of a small class: from its free list, else from the current chunk, else from a new chunk.
    void* AllocateSmall(std::size_t sizeClass);
    void Free(void* payload);
    // Starts a new chunk, handing the rest of the current one to the free list of its size. False when
    // memory is exhausted.
    bool AddChunk();

    std::array<FreeBlock*, kClasses> freeLists_{};
    Chunk* chunks_ = nullptr;
    char* cursor_ = nullptr;  // the unused part of the newest chunk
    char* end_ = nullptr;
};

}  // namespace tarnwell::lua
