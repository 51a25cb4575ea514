/*
 * Serves allocation requests from size-classed blocks cut out of chunks, and passes larger ones to
 * the fast_ functions. A block begins with a header word: its class, which is its whole length in
 * units of kWord, or 0 when it came from fast_malloc. Callers hold the payload just past that
 * word. Freed small blocks go onto their class's free list, which AllocateSmall tries before
 * cutting from the current chunk. Chunk memory is returned only by the destructor.
 */
#include "tarnwell/lua/SmallBlockAllocator.h"

#include "platform/FastAlloc.h"

#include <algorithm>
#include <cstring>

namespace tarnwell::lua {

namespace {

// Headers and free-list links are read and written bytewise: the words they occupy belong to blocks whose
// payload the script wrote with other types.
std::size_t ReadWord(const char* at) {
    std::size_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteWord(char* at, std::size_t value) { std::memcpy(at, &value, sizeof value); }

char* BlockOf(void* payload) { return static_cast<char*>(payload) - sizeof(std::size_t); }

}  // namespace

// Blocks with a zero header are not part of the chunk list, so they must be released through
// Reallocate before this runs.
SmallBlockAllocator::~SmallBlockAllocator() {
    while (chunks_ != nullptr) {
        Chunk* previous = chunks_->previous;
        fast_free(chunks_);
        chunks_ = previous;
    }
}

void* SmallBlockAllocator::Reallocate(void* block, std::size_t oldSize, std::size_t newSize) {
    if (newSize == 0) {
        if (block != nullptr) {
            Free(block);
        }
        return nullptr;
    }
    if (block == nullptr) {
        return Allocate(newSize);
    }
    // The header, not oldSize, tells how the block was made; oldSize only limits how much is
    // copied.
    const std::size_t sizeClass = ReadWord(BlockOf(block));
    if (sizeClass != 0) {
        const bool fits = newSize <= sizeClass * kWord - sizeof(std::size_t);
        // A block with room to spare still moves when the new size falls into a smaller class,
        // which frees the bigger block for reuse.
        if (fits && ClassOf(newSize) == sizeClass) {
            return block;
        }
        void* moved = Allocate(newSize);
        if (moved == nullptr) {
            // A block may always keep a size it has room for, so a shrink never fails.
            return fits ? block : nullptr;
        }
        // Has to come before Free, which overwrites the first payload word with a list link.
        std::memcpy(moved, block, std::min(oldSize, newSize));
        Free(block);
        return moved;
    }
    if (newSize <= kLargestSmallBlock) {
        // A large block that becomes small moves into a chunk. If no chunk can be had, control
        // falls through to fast_realloc, and the block keeps its zero header.
        if (void* moved = AllocateSmall(ClassOf(newSize))) {
            std::memcpy(moved, block, std::min(oldSize, newSize));
            Free(block);
            return moved;
        }
    }
    // The system allocator never fails a shrink.
    char* resized = static_cast<char*>(fast_realloc(BlockOf(block), newSize + sizeof(std::size_t)));
    return resized != nullptr ? resized + sizeof(std::size_t) : nullptr;
}

void* SmallBlockAllocator::Allocate(std::size_t size) {
    if (size <= kLargestSmallBlock) {
        return AllocateSmall(ClassOf(size));
    }
    char* block = static_cast<char*>(fast_malloc(size + sizeof(std::size_t)));
    if (block == nullptr) {
        return nullptr;
    }
    WriteWord(block, 0);
    return block + sizeof(std::size_t);
}

void* SmallBlockAllocator::AllocateSmall(std::size_t sizeClass) {
    if (FreeBlock* head = freeLists_[sizeClass]) {
        // The header still names the class: it was left in place when the block was freed.
        char* payload = reinterpret_cast<char*>(head);
        // The first payload word of a free block holds the next free block of the class, so this
        // pops the list head.
        freeLists_[sizeClass] = reinterpret_cast<FreeBlock*>(ReadWord(payload));
        return payload;
    }
    const std::size_t bytes = sizeClass * kWord;
    // The span from cursor_ to end_ is the uncut tail of the newest chunk.
    if (static_cast<std::size_t>(end_ - cursor_) < bytes && !AddChunk()) {
        return nullptr;
    }
    char* block = cursor_;
    cursor_ += bytes;
    WriteWord(block, sizeClass);
    return block + sizeof(std::size_t);
}

void SmallBlockAllocator::Free(void* payload) {
    char* block = BlockOf(payload);
    const std::size_t sizeClass = ReadWord(block);
    if (sizeClass == 0) {
        fast_free(block);
        return;
    }
    // Every small block therefore needs room for one word after its header.
    WriteWord(static_cast<char*>(payload), reinterpret_cast<std::size_t>(freeLists_[sizeClass]));
    freeLists_[sizeClass] = static_cast<FreeBlock*>(payload);
}

bool SmallBlockAllocator::AddChunk() {
    char* memory = static_cast<char*>(fast_malloc(kChunkBytes));
    if (memory == nullptr) {
        return false;
    }
    // AllocateSmall gets here only when the tail is shorter than the wanted block. Instead of
    // being lost when cursor_ moves, a tail of, say, five units becomes a free block of class 5,
    // provided that is not below the smallest class.
    const std::size_t rest = static_cast<std::size_t>(end_ - cursor_);
    if (rest >= ClassOf(1) * kWord) {
        WriteWord(cursor_, rest / kWord);
        Free(cursor_ + sizeof(std::size_t));
    }
    auto* chunk = reinterpret_cast<Chunk*>(memory);
    chunk->previous = chunks_;
    chunks_ = chunk;
    // The link to the previous chunk sits at the start of the memory, so cutting begins after it.
    cursor_ = memory + sizeof(Chunk);
    end_ = memory + kChunkBytes;
    return true;
}

}  // namespace tarnwell::lua
