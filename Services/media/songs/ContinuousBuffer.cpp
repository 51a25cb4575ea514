#include "songs/ContinuousBuffer.h"

#include "songs/MvdbTrace.h"

#include <cstdlib>

namespace Parvel::Services::Media {

ContinuousBuffer::Entry* ContinuousBuffer::appendData(Entry entry, std::uint32_t growth) {
    if (used_ + sizeof(Entry) > capacity_) {
        const std::size_t capacity = std::size_t{used_} + sizeof(Entry) + growth;
        // realloc keeps the entries and, for a large array, moves pages instead of copying them, so that the
        // small fixed growth stays linear over a whole library.
        auto* grown = capacity > UINT32_MAX ? nullptr : static_cast<Entry*>(std::realloc(base_, capacity));
        if (!grown) {
            MvdbTrace(u"ContinuousBuffer::appendData(): Failed to allocate new buffer !");
            return nullptr;
        }
        base_ = grown;
        capacity_ = static_cast<std::uint32_t>(capacity);
    }
    Entry* slot = base_ + count();
    *slot = entry;
    used_ += sizeof(Entry);
    return slot;
}

void ContinuousBuffer::release() {
    std::free(base_);
    base_ = nullptr;
    capacity_ = used_ = 0;
}

}  // namespace Parvel::Services::Media
