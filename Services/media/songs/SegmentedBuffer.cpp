/*
 * Hands out blocks by advancing a used count in the current segment and moves along a linked list
 * of segments as they fill. The list starts at first_, current_ is where the next block goes, and
 * large_ owns the oversized blocks. Emptied segments stay linked, so a later fill walks the same
 * list and allocates only past its end.
 */
#include "songs/SegmentedBuffer.h"

#include "songs/MvdbTrace.h"

#include <cstdlib>
#include <cstring>

namespace Parvel::Services::Media {

// A segment is one allocation: this header, then the payload.
struct SegmentedBuffer::Segment {
    Segment* next;
    // Payload bytes handed out so far; stale in segments after current_ once restore() has stepped
    // back, until appendData() enters them again.
    std::uint32_t used;

    unsigned char* payload() { return reinterpret_cast<unsigned char*>(this + 1); }
};

SegmentedBuffer::Segment* SegmentedBuffer::newSegment() {
    auto* segment = static_cast<Segment*>(std::malloc(sizeof(Segment) + segmentSize_));
    if (!segment) {
        MvdbTrace(u"SegmentedBuffer::newSegment(): Failed to allocate new segment !");
        return nullptr;
    }
    segment->next = nullptr;
    segment->used = 0;
    return segment;
}

void* SegmentedBuffer::appendData(const void* source, std::uint32_t size) {
    if (size > segmentSize_) {
        MvdbTrace(u"SegmentedBuffer::appendData(): Required size:%u > Segment size:%u", size, segmentSize_);
        return nullptr;
    }
    if (!first_) {
        first_ = current_ = newSegment();
        if (!first_) {
            MvdbTrace(u"SegmentedBuffer::appendData(): Failed to create first segment !");
            return nullptr;
        }
    }
    // Subtracted because used never exceeds segmentSize_, while used + size could wrap. With 1000
    // of 1008 bytes used, a block of 8 still fits; one of 12 moves on and the last 8 bytes stay
    // unused.
    if (segmentSize_ - current_->used < size) {
        if (current_->next) {
            current_ = current_->next;
            current_->used = 0;
        } else {
            Segment* segment = newSegment();
            // current_ has not moved, so smaller blocks can still go into the old segment.
            if (!segment) {
                MvdbTrace(u"SegmentedBuffer::appendData(): Failed to create new segment !");
                return nullptr;
            }
            current_->next = segment;
            current_ = segment;
        }
    }
    unsigned char* block = current_->payload() + current_->used;
    if (source && size) std::memcpy(block, source, size);
    current_->used += size;
    return block;
}

void* SegmentedBuffer::appendLarge(const void* source, std::size_t size) {
    // malloc(0) may return null, which would look like a failure here.
    void* block = std::malloc(size ? size : 1);
    if (!block) return nullptr;
    large_.push_back(block);
    if (source && size) std::memcpy(block, source, size);
    return block;
}

void SegmentedBuffer::reset(bool free) {
    for (void* block : large_) std::free(block);
    large_.clear();
    if (free) {
        while (first_) {
            Segment* next = first_->next;
            std::free(first_);
            first_ = next;
        }
        current_ = nullptr;
        return;
    }
    for (Segment* segment = first_; segment; segment = segment->next) segment->used = 0;
    current_ = first_;
}

SegmentedBuffer::Position SegmentedBuffer::position() const {
    return {current_, current_ ? current_->used : 0, large_.size()};
}

void SegmentedBuffer::restore(const Position& position) {
    // Large blocks are listed in the order they were made, so those past the saved count are
    // exactly the ones added since.
    while (large_.size() > position.largeBlocks) {
        std::free(large_.back());
        large_.pop_back();
    }
    current_ = static_cast<Segment*>(position.segment);
    if (current_) {
        current_->used = position.used;
    } else if (first_) {
        current_ = first_;  // the first segment was made since: it is empty again
        current_->used = 0;
    }
}

}  // namespace Parvel::Services::Media
