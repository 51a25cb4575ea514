/*
 * Stores written bytes in one contiguous heap block that the buffer owns. The put area pointers
 * are the only record of it: pbase is the block, pptr the end of the data and epptr the capacity.
 * When the block is full, overflow moves the data to a larger one, so pointers from GetData do not
 * survive growth.
 */
#include "HTTP/MemoryStream.h"

#include "platform/FastAlloc.h"

#include <algorithm>
#include <new>

namespace Parvel::Services::HTTP {

MemoryStreamBuffer::MemoryStreamBuffer() {
    auto* block = static_cast<char*>(::fast_malloc(kInitialCapacity));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    setp(block, block + kInitialCapacity);
}

MemoryStreamBuffer::~MemoryStreamBuffer() { ::fast_free(pbase()); }

MemoryStreamBuffer::int_type MemoryStreamBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        // There is no byte to store, so this reports success without growing.
        return traits_type::not_eof(c);
    }
    const std::size_t capacity = GetCapacity();
    if (capacity >= kMaximumCapacity) {
        return traits_type::eof();
    }
    const std::size_t size = GetSize();
    // Doubling from 32 reaches 4194304, and the next step is cut to 5000000 instead of 8388608.
    const std::size_t grown = std::min(capacity * 2, kMaximumCapacity);
    auto* block = static_cast<char*>(::fast_realloc(pbase(), grown));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    setp(block, block + grown);
    // setp puts the write position back at the start, so the size taken earlier restores it behind
    // the existing bytes.
    pbump(static_cast<int>(size));
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

MemoryStreamBuffer::pos_type MemoryStreamBuffer::seekoff(off_type offset, std::ios_base::seekdir,
                                                         std::ios_base::openmode) {
    return Rewind(offset);
}

MemoryStreamBuffer::pos_type MemoryStreamBuffer::seekpos(pos_type position, std::ios_base::openmode) {
    return Rewind(off_type(position));
}

// Only a rewind is a seek this stream knows: the bytes stay and later writes overwrite them.
MemoryStreamBuffer::pos_type MemoryStreamBuffer::Rewind(off_type offset) {
    if (offset > 0) {
        return pos_type(off_type(-1));
    }
    // GetSize becomes 0 while the capacity is kept.
    setp(pbase(), epptr());
    return pos_type(0);
}

MemoryStream::MemoryStream() : std::iostream(nullptr) { rdbuf(&buffer_); }

}  // namespace Parvel::Services::HTTP
