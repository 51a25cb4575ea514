/*
 * Provides a byte stream with a single position for reading and writing, over either a block it
 * owns or a borrowed buffer. Only an owned block can change size; writes to a borrowed one must
 * fit. Reads and writes move all the requested bytes or none.
 */
#include "ondrel/BufferStream.h"

#include "platform/FastAlloc.h"

#include <cstring>
#include <limits>

namespace ondrel {

namespace {

constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();

}  // namespace

void BufferStream::FastFree::operator()(std::uint8_t* block) const { fast_free(block); }

BufferStream::BufferStream(std::uint8_t* buffer, std::int32_t size)
    : owns_(false), view_(buffer), size_(buffer != nullptr && size > 0 ? size : 0) {}

bool BufferStream::Resize(std::int32_t size) {
    if (!owns_ || size < 0) {
        return false;
    }
    if (size == 0) {
        owned_.reset();
        size_ = 0;
        return true;
    }
    // When this fails, the old block and size stay in place, so the stream is still usable.
    auto* grown = static_cast<std::uint8_t*>(fast_realloc(owned_.get(), static_cast<std::size_t>(size)));
    if (grown == nullptr) {
        return false;
    }
    (void)owned_.release();
    owned_.reset(grown);
    // Gained bytes are zeroed, which also fills gaps: with size 4 and position 10, writing 2 bytes
    // grows the block to 12 and leaves bytes 4 to 9 zero.
    if (size > size_) {
        std::memset(grown + size_, 0, static_cast<std::size_t>(size - size_));
    }
    size_ = size;
    return true;
}

std::int32_t BufferStream::ReadAt(void* /*buffer*/, std::int32_t /*offset*/, std::int32_t /*count*/) { return -1; }

std::int32_t BufferStream::Read(void* buffer, std::int32_t count) {
    // The sum is taken in 64 bits, since position plus count can pass the 32-bit range.
    // ScanRecords relies on the -1 for a partial header to end its loop.
    if (buffer == nullptr || count < 0 || position_ < 0 ||
        std::int64_t{position_} + count > std::int64_t{size_}) {
        return -1;
    }
    if (count > 0) {
        std::memcpy(buffer, data() + position_, static_cast<std::size_t>(count));
    }
    position_ += count;
    return count;
}

std::int32_t BufferStream::Seek(std::int32_t offset, std::int32_t origin) {
    std::int64_t target = offset;
    switch (origin) {
    case 0: break;
    case 1: target += position_; break;
    case 2: target += size_; break;
    default: return position_;
    }
    // The position may land past the end or below zero; Read and Write check for that. A target
    // outside 32 bits leaves it unchanged.
    if (target >= -kMaxSize - 1 && target <= kMaxSize) {
        position_ = static_cast<std::int32_t>(target);
    }
    return position_;
}

std::int32_t BufferStream::Write(const void* buffer, std::int32_t count) {
    if (buffer == nullptr || count < 0 || position_ < 0) {
        return -1;
    }
    const std::int64_t end = std::int64_t{position_} + count;
    if (end > size_) {
        if (!owns_) {
            return -1;
        }
        // Failed growth returns 0, while bad arguments or a full borrowed buffer return -1.
        if (end > kMaxSize || !Resize(static_cast<std::int32_t>(end))) {
            return 0;
        }
    }
    if (data() == nullptr) {
        return 0;
    }
    std::memcpy(data() + position_, buffer, static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

void BufferStream::Close() {
    owned_.reset();
    view_ = nullptr;
    size_ = 0;
    position_ = 0;
}

}  // namespace ondrel
