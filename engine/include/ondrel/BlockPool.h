#pragma once
// BlockPool: equal blocks carved from chunks of their own, for the parts of scene objects that a frame does not
// read (document properties, script events). Held apart from the objects, they leave the lines that the update
// pass and the draws read of consecutive objects side by side in the heap, instead of kilobytes apart.
//
// PooledPtr<T> owns one T in a block of T's pool; MakePooled<T> makes it. A chunk whose blocks are all free is
// given back, unless it is the pool's last one with free blocks. Any thread; a pool takes a lock per block.

#include "ondrel/Export.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace ondrel {

class ONDREL_API BlockPool {
public:
    // Blocks of `size` bytes aligned to `alignment` (at most the alignment of std::max_align_t).
    BlockPool(std::size_t size, std::size_t alignment);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    // Pools live as long as the process: a block may be released at any time before it ends.
    ~BlockPool() = delete;

    // An uninitialised block; throws std::bad_alloc when no chunk can be made.
    void* Acquire();
    // Returns a block that Acquire of any pool gave (null: nothing).
    static void Release(void* block) noexcept;

    // Chunks held now, and blocks in use, for tests.
    std::size_t ChunkCount() const;
    std::size_t BlocksInUse() const;

    // The pool of blocks for T, made on first use and never destroyed.
    template <class T>
    static BlockPool& For() {
        static BlockPool* const pool = new BlockPool(sizeof(T), alignof(T));
        return *pool;
    }

private:
    struct Chunk;
    struct Slot;

    void ReleaseSlot(Chunk& chunk, Slot& slot);
    void LinkAvailable(Chunk& chunk);
    void UnlinkAvailable(Chunk& chunk);

    mutable std::mutex mutex_;
    const std::size_t slotSize_;
    const std::size_t blocksPerChunk_;
    // The chunks that have a free block, most recently freed into first.
    Chunk* available_ = nullptr;
    std::size_t availableCount_ = 0;
    std::size_t chunkCount_ = 0;
    std::size_t blocksInUse_ = 0;
};

// Destroys the T and gives its block back to the pool it came from.
template <class T>
struct PooledDelete {
    void operator()(T* object) const noexcept {
        object->~T();
        BlockPool::Release(object);
    }
};

template <class T>
using PooledPtr = std::unique_ptr<T, PooledDelete<T>>;

template <class T, class... Args>
PooledPtr<T> MakePooled(Args&&... args) {
    void* block = BlockPool::For<T>().Acquire();
    try {
        return PooledPtr<T>(new (block) T(std::forward<Args>(args)...));
    } catch (...) {
        BlockPool::Release(block);
        throw;
    }
}

}  // namespace ondrel
