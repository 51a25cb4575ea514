#include "image/guard/Headers.h"

#include "image/BitmapRows.h"

#include <cstdint>
#include <limits>

namespace ondrel::image {
namespace {

constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

bool ValidBitCount(std::uint16_t bits, bool core) {
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 24:
        return true;
    case 16:
    case 32:
        return !core;
    default:
        return false;
    }
}

bool ValidCompression(std::uint32_t compression, std::uint16_t bits, bool topDown) {
    switch (compression) {
    case kRgb:
        return true;
    case kRle8:
        return bits == 8 && !topDown;
    case kRle4:
        return bits == 4 && !topDown;
    case kBitFields:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

// Walks a run-length stream: every run stays inside the picture and the stream reaches its end-of-bitmap
// code inside the file.
bool WalkRunLengths(ByteReader& reader, PictureSize size, std::uint16_t bits) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    for (;;) {
        const std::uint8_t count = reader.U8();
        const std::uint8_t code = reader.U8();
        if (!reader.ok()) {
            return false;
        }
        if (count > 0) {  // a run of one value
            x += count;
            if (y >= size.height || x > size.width) {
                return false;
            }
            continue;
        }
        switch (code) {
        case 0:  // end of line
            x = 0;
            if (++y > size.height) {
                return false;
            }
            break;
        case 1:  // end of bitmap
            return true;
        case 2:  // move right and up
            x += reader.U8();
            y += reader.U8();
            if (!reader.ok() || x > size.width || y > size.height) {
                return false;
            }
            break;
        default: {  // `code` literal pixels, padded to an even byte count
            x += code;
            const std::size_t literalBytes = bits == 8 ? code : (code + 1u) / 2u;
            reader.Skip(literalBytes + literalBytes % 2u);
            if (!reader.ok() || y >= size.height || x > size.width) {
                return false;
            }
            break;
        }
        }
    }
}

}  // namespace

std::optional<BmpHeader> ReadBmpHeader(ByteView bytes) {
    ByteReader reader(bytes);
    if (reader.U8() != 'B' || reader.U8() != 'M') {
        return std::nullopt;
    }
    reader.Skip(8);  // file size and reserved words: often wrong, never needed
    const std::uint32_t pixelOffset = reader.U32LE();
    const std::uint32_t headerBytes = reader.U32LE();
    if (!reader.ok() || (headerBytes != kCoreHeaderBytes && headerBytes != kInfoHeaderBytes)) {
        return std::nullopt;
    }
    const bool core = headerBytes == kCoreHeaderBytes;
    std::int64_t width = 0;
    std::int64_t height = 0;
    BmpHeader header;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    if (core) {
        width = reader.U16LE();
        height = reader.U16LE();
        reader.Skip(2);  // planes
        header.bitCount = reader.U16LE();
    } else {
        width = static_cast<std::int32_t>(reader.U32LE());
        height = static_cast<std::int32_t>(reader.U32LE());
        reader.Skip(2);  // planes
        header.bitCount = reader.U16LE();
        compression = reader.U32LE();
        reader.Skip(12);  // image size and resolution
        coloursUsed = reader.U32LE();
        reader.Skip(4);  // important colours
    }
    const bool topDown = height < 0;
    if (!reader.ok() || width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min() ||
        !ValidBitCount(header.bitCount, core) || !ValidCompression(compression, header.bitCount, topDown)) {
        return std::nullopt;
    }
    header.size = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(topDown ? -height : height)};
    header.rgbWithAlphaByte = header.bitCount == 32 && compression == kRgb;
    if (compression == kBitFields) {
        header.bitFields = BitFields{reader.U32LE(), reader.U32LE(), reader.U32LE()};
    }
    // The palette: a paletted picture has at most 2^bits colours; others may carry an optional one.
    const std::uint64_t paletteLimit = header.bitCount <= 8 ? (1u << header.bitCount) : 256u;
    if (coloursUsed > paletteLimit) {
        return std::nullopt;
    }
    const std::uint64_t colours = coloursUsed != 0 ? coloursUsed : (header.bitCount <= 8 ? paletteLimit : 0);
    const std::size_t afterMasks = reader.offset();
    reader.Skip(static_cast<std::size_t>(colours * (core ? 3u : 4u)));
    // Above 8 bits the decoder never reads the optional palette and takes the pixels at their offset, which may
    // cut into the palette the header counts (16-bit pictures that count their three masks as colours).
    const std::size_t pixelsFrom = header.bitCount <= 8 ? reader.offset() : afterMasks;
    if (!reader.ok() || pixelOffset < pixelsFrom || pixelOffset > bytes.size) {
        return std::nullopt;
    }
    reader.Seek(pixelOffset);
    if (compression == kRle8 || compression == kRle4) {
        return WalkRunLengths(reader, header.size, header.bitCount) ? std::optional(header) : std::nullopt;
    }
    const std::uint64_t rowBytes = BitmapRowBytes(header.size.width, header.bitCount);
    if (rowBytes * header.size.height > reader.remaining()) {
        return std::nullopt;
    }
    return header;
}

}  // namespace ondrel::image
