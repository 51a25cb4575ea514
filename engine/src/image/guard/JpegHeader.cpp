/*
 * Walks a JPEG's marker segments from the start of image to the first scan, gathering the
 * picture's sides, the progressive flag and the metadata segments as slices of the input. Success
 * has a single exit, at a scan header that follows a supported frame; anything malformed before it
 * yields none.
 */
#include "image/guard/Headers.h"

namespace ondrel::image {
namespace {

constexpr std::uint8_t kSoi = 0xD8;
constexpr std::uint8_t kEoi = 0xD9;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kApp0 = 0xE0;
constexpr std::uint8_t kApp14 = 0xEE;
constexpr std::uint8_t kApp15 = 0xEF;
constexpr std::uint8_t kComment = 0xFE;

// C4, C8 and CC lie in the frame range but are Huffman tables, a reserved code and arithmetic
// conditioning.
bool IsFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Frames the decoder reads: baseline, extended and progressive, with Huffman or arithmetic coding. Lossless
// and hierarchical frames are refused.
bool IsSupportedFrame(std::uint8_t marker) {
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
}

bool IsMetadata(std::uint8_t marker) {
    return (marker > kApp0 && marker <= kApp15 && marker != kApp14) || marker == kComment;
}

// These markers have no length field; reading one would swallow the bytes of the next marker.
bool IsStandalone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

}  // namespace

std::optional<JpegLayout> ReadJpegLayout(ByteView bytes) {
    ByteReader reader(bytes);
    if (reader.U8() != 0xFF || reader.U8() != kSoi || !reader.ok()) {
        return std::nullopt;
    }
    JpegLayout layout;
    bool frame = false;
    for (;;) {
        // Taken before the 0xFF, so a metadata slice covers marker, fill bytes, length and
        // payload.
        const std::size_t start = reader.offset();
        if (reader.U8() != 0xFF) {
            return std::nullopt;
        }
        std::uint8_t marker = reader.U8();
        while (marker == 0xFF && reader.ok()) {  // fill bytes
            marker = reader.U8();
        }
        if (!reader.ok() || marker == kEoi || marker == kSoi) {
            return std::nullopt;
        }
        if (IsStandalone(marker)) {
            continue;
        }
        const std::uint16_t length = reader.U16BE();
        // The length counts its own two bytes; a smaller value would wrap the subtraction below.
        if (!reader.ok() || length < 2) {
            return std::nullopt;
        }
        // Moves the main reader past the whole segment, while the frame fields are read from a
        // reader confined to it.
        ByteReader segment(reader.Take(length - 2u));
        if (!reader.ok()) {
            return std::nullopt;
        }
        if (marker == kSos) {
            if (!frame) {
                return std::nullopt;
            }
            return layout;
        }
        if (IsFrame(marker)) {
            if (frame || !IsSupportedFrame(marker)) {
                return std::nullopt;
            }
            const std::uint8_t precision = segment.U8();
            layout.size.height = segment.U16BE();
            layout.size.width = segment.U16BE();
            // The frame's length must agree with this count: 8 + 3 * 3 = 17 for three components.
            const std::uint8_t components = segment.U8();
            // A height of 0 would be given later by a DNL marker; the decoder cannot size such a picture.
            if (!segment.ok() || precision != 8 || layout.size.width == 0 || layout.size.height == 0 ||
                (components != 1 && components != 3 && components != 4) ||
                length != 8u + 3u * components) {
                return std::nullopt;
            }
            frame = true;
            layout.progressive = marker == 0xC2 || marker == 0xCA;
        } else if (IsMetadata(marker)) {
            layout.metadata.push_back(bytes.Slice(start, reader.offset() - start));
        }
    }
}

}  // namespace ondrel::image
