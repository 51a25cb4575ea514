#include "image/guard/Headers.h"

#include "image/BitmapRows.h"

#include <cstdint>
#include <limits>

namespace ondrel::image {
namespace {

// The header sizes the format defines: the core header, the short and full second OS/2 headers, the info
// header, the info header with its colour masks (without and with alpha), and the fourth and fifth versions.
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kShortOs2HeaderBytes = 16;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kColourMasksHeaderBytes = 52;
constexpr std::uint32_t kAlphaMaskHeaderBytes = 56;
constexpr std::uint32_t kOs2HeaderBytes = 64;
constexpr std::uint32_t kV4HeaderBytes = 108;
constexpr std::uint32_t kV5HeaderBytes = 124;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

bool KnownHeaderSize(std::uint32_t bytes) {
    switch (bytes) {
    case kCoreHeaderBytes:
    case kShortOs2HeaderBytes:
    case kInfoHeaderBytes:
    case kColourMasksHeaderBytes:
    case kAlphaMaskHeaderBytes:
    case kOs2HeaderBytes:
    case kV4HeaderBytes:
    case kV5HeaderBytes:
        return true;
    default:
        return false;
    }
}

// OS/2 headers number their own compressions: 3 and 4 there are Huffman coding and 24-bit run lengths, which
// nothing here decodes.
bool IsOs2Header(std::uint32_t bytes) { return bytes == kShortOs2HeaderBytes || bytes == kOs2HeaderBytes; }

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

bool ValidCompression(std::uint32_t compression, std::uint16_t bits, bool topDown, bool os2) {
    switch (compression) {
    case kRgb:
        return true;
    case kRle8:
        return bits == 8 && !topDown;
    case kRle4:
        return bits == 4 && !topDown;
    case kBitFields:
        return !os2 && (bits == 16 || bits == 32);
    default:
        return false;
    }
}

// Walks a run-length stream: every run stays inside the picture and the stream reaches its end-of-bitmap
// code inside the file. The reader is left after that code.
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
    const std::size_t headerStart = reader.offset();
    BmpHeader header;
    header.headerBytes = reader.U32LE();
    if (!reader.ok() || !KnownHeaderSize(header.headerBytes)) {
        return std::nullopt;
    }
    const bool core = header.headerBytes == kCoreHeaderBytes;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t coloursUsed = 0;
    if (core) {
        width = reader.U16LE();
        height = reader.U16LE();
        reader.Skip(2);  // planes
        header.bitCount = reader.U16LE();
    } else {
        // Every longer header starts with these fields; a short OS/2 header ends after the depth, the rest
        // reading as 0.
        width = static_cast<std::int32_t>(reader.U32LE());
        height = static_cast<std::int32_t>(reader.U32LE());
        reader.Skip(2);  // planes
        header.bitCount = reader.U16LE();
        if (header.headerBytes >= kInfoHeaderBytes) {
            header.compression = reader.U32LE();
            reader.Skip(4);  // image size
            header.pixelsPerMetreX = reader.U32LE();
            header.pixelsPerMetreY = reader.U32LE();
            coloursUsed = reader.U32LE();
            reader.Skip(4);  // important colours
        }
    }
    header.topDown = height < 0;
    if (!reader.ok() || width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min() ||
        !ValidBitCount(header.bitCount, core) ||
        !ValidCompression(header.compression, header.bitCount, header.topDown, IsOs2Header(header.headerBytes))) {
        return std::nullopt;
    }
    header.size = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(header.topDown ? -height : height)};
    header.rgbWithAlphaByte = header.bitCount == 32 && header.compression == kRgb;
    if (header.compression == kBitFields) {
        // The masks follow an info header; longer headers hold them (alpha from 56 bytes on).
        BitFields masks{reader.U32LE(), reader.U32LE(), reader.U32LE()};
        if (header.headerBytes >= kAlphaMaskHeaderBytes) {
            masks.alpha = reader.U32LE();
        }
        header.bitFields = masks;
    }
    // The colour table follows the whole header, whatever of it was read.
    if (header.headerBytes > kInfoHeaderBytes) {
        reader.Seek(headerStart + header.headerBytes);
    }
    // The palette: a paletted picture has at most 2^bits colours; others may carry an optional one.
    const std::uint64_t paletteLimit = header.bitCount <= 8 ? (1u << header.bitCount) : 256u;
    if (coloursUsed > paletteLimit) {
        return std::nullopt;
    }
    const std::uint64_t colours = coloursUsed != 0 ? coloursUsed : (header.bitCount <= 8 ? paletteLimit : 0);
    const std::size_t afterMasks = reader.offset();
    const std::size_t entryBytes = core ? 3u : 4u;
    const ByteView table = reader.Take(static_cast<std::size_t>(colours * entryBytes));
    // Above 8 bits the decoder never reads the optional palette and takes the pixels at their offset, which may
    // cut into the palette the header counts (16-bit pictures that count their three masks as colours).
    const bool paletted = header.bitCount <= 8;
    const std::size_t pixelsFrom = paletted ? reader.offset() : afterMasks;
    if (!reader.ok() || pixelOffset < pixelsFrom || pixelOffset > bytes.size) {
        return std::nullopt;
    }
    if (paletted) {
        header.palette = table;
    }
    reader.Seek(pixelOffset);
    if (header.compression == kRle8 || header.compression == kRle4) {
        if (!WalkRunLengths(reader, header.size, header.bitCount)) {
            return std::nullopt;
        }
        header.pixels = bytes.Slice(pixelOffset, reader.offset() - pixelOffset);
        return header;
    }
    const std::uint64_t rowBytes = BitmapRowBytes(header.size.width, header.bitCount);
    if (rowBytes * header.size.height > reader.remaining()) {
        return std::nullopt;
    }
    header.pixels = bytes.Slice(pixelOffset, static_cast<std::size_t>(rowBytes * header.size.height));
    return header;
}

}  // namespace ondrel::image
