/*
 * Collects one message's text in a heap block that grows as needed. The put area spans the whole
 * block, so units are stored directly until it is full; then overflow and xsputn call Grow.
 */
#include "Log/MessageBuffer.h"

#include <algorithm>
#include <new>

namespace Log {

MessageBuffer::MessageBuffer()
    : block_(static_cast<char16_t*>(std::malloc(kInitialCapacity * sizeof(char16_t)))) {
    if (!block_) throw std::bad_alloc();
    setp(block_.get(), block_.get() + kInitialCapacity);
}

Bstrlib::BString MessageBuffer::Text() const {
    return Bstrlib::BString(pbase(), static_cast<std::int32_t>(pptr() - pbase()));
}

bool MessageBuffer::Grow() {
    const std::streamsize capacity = Capacity();
    if (capacity >= kMaximumCapacity) return false;
    const std::streamsize used = pptr() - pbase();
    const std::streamsize grownCapacity = std::min(capacity * 2, kMaximumCapacity);
    auto* grown = static_cast<char16_t*>(std::realloc(block_.get(), grownCapacity * sizeof(char16_t)));
    // A failed realloc leaves the old block valid and still owned by block_, so the text so far is
    // kept.
    if (grown == nullptr) throw std::bad_alloc();
    // realloc has already freed the old block (or it is the same one).
    block_.release();
    block_.reset(grown);
    setp(grown, grown + grownCapacity);
    // setp moved the put position back to the start; without this step the next write would
    // overwrite the existing text.
    pbump(static_cast<int>(used));
    return true;
}

MessageBuffer::int_type MessageBuffer::overflow(int_type unit) {
    // An eof argument carries no unit to store, and returning eof would signal failure.
    if (traits_type::eq_int_type(unit, traits_type::eof())) return traits_type::not_eof(unit);
    if (pptr() == epptr() && !Grow()) return traits_type::eof();
    *pptr() = traits_type::to_char_type(unit);
    pbump(1);
    return unit;
}

std::streamsize MessageBuffer::xsputn(const char16_t* units, std::streamsize count) {
    std::streamsize written = 0;
    while (written < count) {
        // At the maximum capacity the part that fitted stays and the short count tells the caller.
        if (pptr() == epptr() && !Grow()) break;
        const std::streamsize chunk = std::min(count - written, static_cast<std::streamsize>(epptr() - pptr()));
        traits_type::copy(pptr(), units + written, static_cast<std::size_t>(chunk));
        pbump(static_cast<int>(chunk));
        written += chunk;
    }
    return written;
}

}  // namespace Log
