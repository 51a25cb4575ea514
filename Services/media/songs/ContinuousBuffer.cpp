#include "songs/ContinuousBuffer.h"

#include "songs/MvdbTrace.h"

#include <cstdlib>
#include <cstring>

namespace Parvel::Services::Media {

ContinuousBuffer::Entry* ContinuousBuffer::appendData(Entry entry, std::uint32_t growth) {
    if (used_ + sizeof(Entry) > capacity_) {
        const std::size_t capacity = used_ + sizeof(Entry) + growth;
        auto* grown = static_cast<Entry*>(std::malloc(capacity));
        if (!grown || capacity > UINT32_MAX) {
            std::free(grown);
            MvdbTrace(u"ContinuousBuffer::appendData(): Failed to allocate new buffer !");
            return nullptr;
        }
        if (used_) std::memcpy(grown, base_, used_);
        std::free(base_);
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
