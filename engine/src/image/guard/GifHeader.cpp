#include "image/guard/Headers.h"

#include <cstring>

namespace ondrel::image {
namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kGraphicControl = 0xF9;

// Bytes of the colour table that a packed field announces (none when its top bit is clear).
std::size_t ColourTableBytes(std::uint8_t packed) {
    return (packed & 0x80) != 0 ? 3u * (2u << (packed & 0x07)) : 0u;
}

// Skips data sub-blocks up to and including their terminator; false when they run past the end.
bool SkipSubBlocks(ByteReader& reader) {
    for (;;) {
        const std::uint8_t size = reader.U8();
        if (!reader.ok()) {
            return false;
        }
        if (size == 0) {
            return true;
        }
        reader.Skip(size);
    }
}

}  // namespace

std::optional<GifLayout> ReadGifLayout(ByteView bytes) {
    if (bytes.size < 6 || (std::memcmp(bytes.data, "GIF87a", 6) != 0 && std::memcmp(bytes.data, "GIF89a", 6) != 0)) {
        return std::nullopt;
    }
    ByteReader reader(bytes);
    reader.Skip(6);
    GifLayout layout;
    layout.screen.width = reader.U16LE();
    layout.screen.height = reader.U16LE();
    const std::uint8_t packed = reader.U8();
    reader.Skip(2);  // background colour and aspect ratio
    reader.Skip(ColourTableBytes(packed));
    if (!reader.ok() || layout.screen.width == 0 || layout.screen.height == 0) {
        return std::nullopt;
    }
    layout.head = bytes.Slice(0, reader.offset());
    for (;;) {
        const std::size_t start = reader.offset();
        const std::uint8_t block = reader.U8();
        if (!reader.ok()) {
            return std::nullopt;
        }
        if (block == kExtension) {
            const std::uint8_t label = reader.U8();
            if (label == kGraphicControl) {
                // A fixed block of 4 bytes and its terminator; the last one before the frame applies.
                const std::uint8_t size = reader.U8();
                reader.Skip(4);
                const std::uint8_t terminator = reader.U8();
                if (!reader.ok() || size != 4 || terminator != 0) {
                    return std::nullopt;
                }
                layout.control = bytes.Slice(start, reader.offset() - start);
            } else if (!SkipSubBlocks(reader)) {
                return std::nullopt;
            }
            continue;
        }
        if (block != kImage) {
            return std::nullopt;  // the trailer or garbage before any frame
        }
        layout.frameLeft = reader.U16LE();
        layout.frameTop = reader.U16LE();
        layout.frame.width = reader.U16LE();
        layout.frame.height = reader.U16LE();
        const std::uint8_t imagePacked = reader.U8();
        reader.Skip(ColourTableBytes(imagePacked));
        const std::uint8_t codeSize = reader.U8();
        if (!reader.ok() || layout.frame.width == 0 || layout.frame.height == 0 || codeSize < 2 || codeSize > 8 ||
            !SkipSubBlocks(reader)) {
            return std::nullopt;
        }
        layout.image = bytes.Slice(start, reader.offset() - start);
        return layout;
    }
}

}  // namespace ondrel::image
