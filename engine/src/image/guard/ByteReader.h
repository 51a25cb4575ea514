#pragma once
// Bounded reading of untrusted picture headers. A reader never looks outside its bytes: a read past the end
// yields 0 and leaves the reader failed for good, so a header reader checks ok() once at each decision that
// depends on what it read.

#include <cstddef>
#include <cstdint>

namespace ondrel::image {

// A view of bytes that someone else owns.
struct ByteView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    // The bytes [offset, offset + count); empty when they do not all lie within this view.
    ByteView Slice(std::size_t offset, std::size_t count) const {
        if (offset > size || count > size - offset) {
            return {};
        }
        return {data + offset, count};
    }
    bool Contains(std::size_t offset, std::size_t count) const { return offset <= size && count <= size - offset; }
    bool empty() const { return size == 0; }
};

class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return ok_ ? bytes_.size - offset_ : 0; }

    // Moves to an absolute offset within the bytes (the end itself is allowed).
    void Seek(std::size_t offset) {
        if (!ok_ || offset > bytes_.size) {
            Fail();
        } else {
            offset_ = offset;
        }
    }
    void Skip(std::size_t count) { Take(count); }
    // The next `count` bytes; empty (and failed) when fewer remain.
    ByteView Take(std::size_t count) {
        if (!ok_ || count > bytes_.size - offset_) {
            Fail();
            return {};
        }
        const ByteView taken{bytes_.data + offset_, count};
        offset_ += count;
        return taken;
    }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Read(1, false)); }
    std::uint16_t U16LE() { return static_cast<std::uint16_t>(Read(2, false)); }
    std::uint32_t U32LE() { return Read(4, false); }
    std::uint16_t U16BE() { return static_cast<std::uint16_t>(Read(2, true)); }
    std::uint32_t U32BE() { return Read(4, true); }

private:
    std::uint32_t Read(std::size_t count, bool bigEndian) {
        const ByteView bytes = Take(count);
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes.size; ++i) {
            const std::size_t shift = 8 * (bigEndian ? bytes.size - 1 - i : i);
            value |= static_cast<std::uint32_t>(bytes.data[i]) << shift;
        }
        return value;
    }
    void Fail() {
        ok_ = false;
        offset_ = bytes_.size;
    }

    ByteView bytes_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace ondrel::image
