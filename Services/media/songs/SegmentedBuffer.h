#pragma once
// Record storage without an allocation per record: blocks are carved out of segments of a fixed payload size
// (1008 bytes in this system). A block never spans two segments; a text too long for a segment gets a block
// of its own (appendLarge). Every block stays valid until the buffer is reset or destroyed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Parvel::Services::Media {

class SegmentedBuffer {
public:
    static constexpr std::uint32_t kDefaultSegmentSize = 1008;

    explicit SegmentedBuffer(std::uint32_t segmentSize = kDefaultSegmentSize) : segmentSize_(segmentSize) {}
    ~SegmentedBuffer() { reset(true); }
    SegmentedBuffer(const SegmentedBuffer&) = delete;
    SegmentedBuffer& operator=(const SegmentedBuffer&) = delete;

    std::uint32_t segmentSize() const { return segmentSize_; }

    // A block of size bytes inside a segment, filled from source when given; null (with its trace line) when
    // size exceeds the segment size or no segment can be allocated.
    void* appendData(const void* source, std::uint32_t size);
    // A block of its own for data larger than a segment, freed with the segments; null when out of memory.
    void* appendLarge(const void* source, std::size_t size);
    // free: release every segment; otherwise empty them all and start again at the first (they are reused).
    void reset(bool free);

    // Where the next block goes; restore() takes back every block handed out since.
    struct Position {
        void* segment;
        std::uint32_t used;
        std::size_t largeBlocks;
    };
    Position position() const;
    void restore(const Position& position);

private:
    struct Segment;
    Segment* newSegment();

    std::uint32_t segmentSize_;
    Segment* first_ = nullptr;
    Segment* current_ = nullptr;
    std::vector<void*> large_;
};

}  // namespace Parvel::Services::Media
