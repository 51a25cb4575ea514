/*
 * Checks a PNG's signature and image header, then steps through the chunks up to the first IDAT to
 * learn whether a palette is present and which grey sample is transparent. The icon reader also
 * uses the signature test to tell PNG entries from bitmaps, and ReadPngHeader to measure them.
 */
#include "image/guard/Headers.h"

#include <algorithm>
#include <cstring>

namespace ondrel::image {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// PNG limits lengths and sides to 2^31 - 1.
constexpr std::uint32_t kLargest = 0x7FFFFFFFu;

bool ValidDepth(std::uint8_t colourType, std::uint8_t depth) {
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// The view must hold 4 bytes, so callers test reader.ok() before comparing; the literal's closing
// null is left out.
bool IsType(ByteView type, const char (&name)[5]) { return std::memcmp(type.data, name, 4) == 0; }

}  // namespace

bool HasPngSignature(ByteView bytes) {
    // The size test comes first so that the comparison stays inside short input.
    return bytes.size >= sizeof kSignature && std::memcmp(bytes.data, kSignature, sizeof kSignature) == 0;
}

std::optional<PngHeader> ReadPngHeader(ByteView bytes) {
    if (!HasPngSignature(bytes)) {
        return std::nullopt;
    }
    ByteReader reader(bytes);
    reader.Skip(sizeof kSignature);
    const std::uint32_t headerLength = reader.U32BE();
    const ByteView headerType = reader.Take(4);
    if (!reader.ok() || headerLength != 13 || !IsType(headerType, "IHDR")) {
        return std::nullopt;
    }
    PngHeader header;
    header.size.width = reader.U32BE();
    header.size.height = reader.U32BE();
    header.bitDepth = reader.U8();
    header.colourType = reader.U8();
    const std::uint8_t compression = reader.U8();
    const std::uint8_t filter = reader.U8();
    const std::uint8_t interlace = reader.U8();
    reader.Skip(4);  // CRC: the decoder checks it
    if (!reader.ok() || header.size.width == 0 || header.size.width > kLargest || header.size.height == 0 ||
        header.size.height > kLargest || compression != 0 || filter != 0 || interlace > 1 ||
        !ValidDepth(header.colourType, header.bitDepth)) {
        return std::nullopt;
    }
    // The chunks before the image data: they must be whole, and a paletted picture needs its palette.
    bool palette = false;
    // Ends at IDAT or on failure; each other chunk moves the reader on by at least 12 bytes, even
    // when its length is 0.
    for (;;) {
        const std::uint32_t length = reader.U32BE();
        const ByteView type = reader.Take(4);
        if (!reader.ok() || length > kLargest) {
            return std::nullopt;
        }
        if (IsType(type, "IDAT")) {
            break;
        }
        const ByteView data = reader.Take(length);
        reader.Skip(4);
        // An IEND here means the file closes without any image data.
        if (!reader.ok() || IsType(type, "IEND")) {
            return std::nullopt;
        }
        if (IsType(type, "PLTE")) {
            palette = true;
        } else if (IsType(type, "tRNS") && header.colourType == 0 && length == 2) {
            const std::uint16_t key = static_cast<std::uint16_t>(data.data[0] << 8 | data.data[1]);
            // A key beyond the depth's range matches no sample and is ignored: at 4 bits 15 is
            // kept and 16 is not. At 16 bits every key fits.
            if (key < (1u << header.bitDepth)) {
                header.greyKey = key;
            }
        }
    }
    if (header.colourType == 3 && !palette) {
        return std::nullopt;
    }
    return header;
}

}  // namespace ondrel::image
