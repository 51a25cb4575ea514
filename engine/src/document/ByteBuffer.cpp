/*
 * Resizes an owned byte block, zeroing the bytes it gains and keeping the old block and size when
 * allocation fails.
 */
#include "ondrel/ByteBuffer.h"

#include "platform/FastAlloc.h"

#include <cstring>

namespace ondrel {

void ByteBuffer::FastFree::operator()(std::uint8_t* block) const { fast_free(block); }

bool ByteBuffer::Resize(std::int32_t size) {
    if (size < 0) {
        return false;
    }
    if (size == 0) {
        Clear();
        return true;
    }
    auto* grown = static_cast<std::uint8_t*>(fast_realloc(data_.get(), static_cast<std::size_t>(size)));
    if (grown == nullptr) {
        return false;
    }
    (void)data_.release();
    // The old pointer was released beforehand, because this reset would otherwise free a block
    // that the reallocation has already dealt with.
    data_.reset(grown);
    if (size > size_) {
        std::memset(grown + size_, 0, static_cast<std::size_t>(size - size_));
    }
    size_ = size;
    return true;
}

void ByteBuffer::Clear() {
    data_.reset();
    size_ = 0;
}

}  // namespace ondrel
