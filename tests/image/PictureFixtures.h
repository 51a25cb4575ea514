#pragma once
// Pictures built byte by byte, so that each test states exactly what a file claims: BMP headers with palettes,
// bit fields or run lengths, ICO directories over bitmap or PNG images, GIFs whose frames sit anywhere on
// their screen (encoded with a plain LZW coder that never grows its code size), JPEG segments spliced in.

#include "ImageTestSupport.h"

#include <functional>
#include <optional>

namespace imagetest {

inline void PutU16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutU16BE(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void PutU32BE(Bytes& out, std::uint32_t value) {
    PutU16BE(out, value >> 16);
    PutU16BE(out, value & 0xFFFFu);
}

inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Pixel rows as BMP and ICO store them: bottom row first, each padded to 4 bytes. valueAt(x, y) (y from the
// top) gives a pixel's bits (a palette index, a packed word or 0x00RRGGBB; 0xAARRGGBB for 32 bits).
inline Bytes Rows(int width, int height, int bits, const std::function<std::uint32_t(int, int)>& valueAt) {
    Bytes out;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = valueAt(x, y);
            if (bits < 8) {
                const int shift = 8 - bits - (x * bits) % 8;
                row[static_cast<std::size_t>(x * bits / 8)] |= static_cast<std::uint8_t>(value << shift);
            } else {
                for (int i = 0; i < bits / 8; ++i) {
                    row[static_cast<std::size_t>(x * bits / 8 + i)] =
                        static_cast<std::uint8_t>(std::uint64_t{value} >> (8 * i));
                }
            }
        }
        Append(out, row);
    }
    return out;
}

// ---- BMP -------------------------------------------------------------------------------------------------
// The 40-byte info header, which BMP files and the bitmap images of icons share; the important-colours
// field is always 0.
struct InfoHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageBytes = 0;
    std::uint32_t pixelsPerMetre = 0;  // both ways
    std::uint32_t coloursUsed = 0;
};

inline void PutInfoHeader(Bytes& out, const InfoHeader& header) {
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(header.width));
    PutU32(out, static_cast<std::uint32_t>(header.height));
    PutU16(out, 1);
    PutU16(out, header.bits);
    PutU32(out, header.compression);
    PutU32(out, header.imageBytes);
    PutU32(out, header.pixelsPerMetre);
    PutU32(out, header.pixelsPerMetre);
    PutU32(out, header.coloursUsed);
    PutU32(out, 0);
}

// Bit field masks or palette colours, one 32-bit word each.
inline void PutWords(Bytes& out, const std::vector<std::uint32_t>& words) {
    for (const std::uint32_t word : words) {
        PutU32(out, word);
    }
}

struct BmpSpec {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows stored top-down
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks;    // red, green, blue (and alpha): after a 40-byte header, else inside it
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    Bytes pixels;
};

// A BMP file with a header of `headerBytes`: 12 (core: 16-bit sides, 3-byte palette entries), 16 (short OS/2),
// 40 (info), 52 and 56 (info with its masks, without and with alpha), 64 (OS/2), 108 and 124 (fourth and fifth
// versions); other sizes get an info header padded with zeros. Fields a header lacks are left out.
inline Bytes BmpFileWithHeader(const BmpSpec& spec, std::uint32_t headerBytes) {
    Bytes header;
    PutU32(header, headerBytes);
    if (headerBytes == 12) {
        PutU16(header, static_cast<std::uint32_t>(spec.width));
        PutU16(header, static_cast<std::uint32_t>(spec.height));
        PutU16(header, 1);
        PutU16(header, spec.bits);
    } else if (headerBytes == 16) {
        PutU32(header, static_cast<std::uint32_t>(spec.width));
        PutU32(header, static_cast<std::uint32_t>(spec.height));
        PutU16(header, 1);
        PutU16(header, spec.bits);
    } else {
        header.clear();
        PutInfoHeader(header, {spec.width, spec.height, spec.bits, spec.compression,
                               static_cast<std::uint32_t>(spec.pixels.size()), 2835, spec.coloursUsed});
        header[0] = static_cast<std::uint8_t>(headerBytes);
        if (headerBytes == 52 || headerBytes == 56 || headerBytes == 108 || headerBytes == 124) {
            std::vector<std::uint32_t> masks = spec.masks;
            masks.resize(headerBytes == 52 ? 3 : 4, 0);
            PutWords(header, masks);
        }
        if (headerBytes >= 108) {
            PutU32(header, 0x73524742u);  // "sRGB"
        }
        header.resize(headerBytes, 0);  // end points, gammas, intent and profile (none); the OS/2 fields
    }
    const bool masksAfter = headerBytes == 40;
    Bytes palette;
    for (const std::uint32_t colour : spec.palette) {
        PutU16(palette, colour & 0xFFFFu);
        palette.push_back(static_cast<std::uint8_t>(colour >> 16));
        if (headerBytes != 12) {
            palette.push_back(0);
        }
    }
    const std::uint32_t pixelOffset = static_cast<std::uint32_t>(
        14 + header.size() + (masksAfter ? 4 * spec.masks.size() : 0) + palette.size());
    Bytes out{'B', 'M'};
    PutU32(out, static_cast<std::uint32_t>(pixelOffset + spec.pixels.size()));
    PutU32(out, 0);
    PutU32(out, pixelOffset);
    Append(out, header);
    if (masksAfter) {
        PutWords(out, spec.masks);
    }
    Append(out, palette);
    Append(out, spec.pixels);
    return out;
}

inline Bytes BmpFile(const BmpSpec& spec) { return BmpFileWithHeader(spec, 40); }

// ---- ICO -------------------------------------------------------------------------------------------------
// A bitmap image of an icon: its header states twice the height (pixels and mask).
struct IconBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits = 24;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    Bytes pixels;                        // Rows(width, height, bits, ...)
    Bytes mask;                          // Rows(width, height, 1, ...): 1 hides a pixel
};

inline Bytes IconBitmapBytes(const IconBitmap& icon) {
    Bytes out;
    PutInfoHeader(out, {icon.width, icon.height * 2, icon.bits, 0,
                        static_cast<std::uint32_t>(icon.pixels.size() + icon.mask.size()), 0, 0});
    PutWords(out, icon.palette);
    Append(out, icon.pixels);
    Append(out, icon.mask);
    return out;
}

// One directory entry; its offset and size are where the image lands unless given. Its sides and depth are
// written as 0, as many icons have them: the image's own header rules.
struct IcoEntry {
    IcoEntry(Bytes image, std::optional<std::uint32_t> offset = {}, std::optional<std::uint32_t> size = {})
        : image(std::move(image)), offset(offset), size(size) {}

    Bytes image;
    std::optional<std::uint32_t> offset;
    std::optional<std::uint32_t> size;
};

// The directory says `count` entries (the number given unless stated).
inline Bytes IcoFile(const std::vector<IcoEntry>& entries, std::optional<std::uint16_t> count = std::nullopt) {
    Bytes out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, count.value_or(static_cast<std::uint16_t>(entries.size())));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const IcoEntry& entry : entries) {
        PutU32(out, 0);
        PutU16(out, 1);
        PutU16(out, 0);
        PutU32(out, entry.size.value_or(static_cast<std::uint32_t>(entry.image.size())));
        PutU32(out, entry.offset.value_or(offset));
        offset += static_cast<std::uint32_t>(entry.image.size());
    }
    for (const IcoEntry& entry : entries) {
        Append(out, entry.image);
    }
    return out;
}

// ---- GIF -------------------------------------------------------------------------------------------------
struct GifFrame {
    std::uint16_t left = 0;
    std::uint16_t top = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> indices;  // rows from the top
    std::optional<std::uint8_t> transparent;
};

struct GifSpec {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<Colour> palette;  // a power of two, at least 4 colours
    std::vector<GifFrame> frames;
};

// LZW data that a decoder reads one index per code: a clear code before the table could grow a code longer.
inline Bytes LzwIndices(const std::vector<std::uint8_t>& indices, int minimumCodeSize) {
    const std::uint32_t clear = 1u << minimumCodeSize;
    const int codeSize = minimumCodeSize + 1;
    const std::size_t perClear = clear - 3;
    Bytes packed;
    std::uint32_t buffer = 0;
    int filled = 0;
    const auto emit = [&](std::uint32_t code) {
        buffer |= code << filled;
        filled += codeSize;
        while (filled >= 8) {
            packed.push_back(static_cast<std::uint8_t>(buffer));
            buffer >>= 8;
            filled -= 8;
        }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % perClear == 0) {
            emit(clear);
        }
        emit(indices[i]);
    }
    emit(clear + 1);
    if (filled > 0) {
        packed.push_back(static_cast<std::uint8_t>(buffer));
    }
    Bytes out;
    for (std::size_t i = 0; i < packed.size(); i += 255) {
        const std::size_t size = std::min<std::size_t>(255, packed.size() - i);
        out.push_back(static_cast<std::uint8_t>(size));
        out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(i),
                   packed.begin() + static_cast<std::ptrdiff_t>(i + size));
    }
    out.push_back(0);
    return out;
}

inline Bytes GifFile(const GifSpec& spec) {
    int tableBits = 1;
    while ((1u << tableBits) < spec.palette.size()) {
        ++tableBits;
    }
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    PutU16(out, spec.width);
    PutU16(out, spec.height);
    out.insert(out.end(), {static_cast<std::uint8_t>(0xF0 | (tableBits - 1)), 0, 0});
    for (const Colour& colour : spec.palette) {
        out.insert(out.end(), {colour.r, colour.g, colour.b});
    }
    const int minimumCodeSize = std::max(2, tableBits);
    for (const GifFrame& frame : spec.frames) {
        if (frame.transparent) {
            out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, *frame.transparent, 0});
        }
        out.push_back(0x2C);
        PutU16(out, frame.left);
        PutU16(out, frame.top);
        PutU16(out, frame.width);
        PutU16(out, frame.height);
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(minimumCodeSize));
        Append(out, LzwIndices(frame.indices, minimumCodeSize));
    }
    out.push_back(0x3B);
    return out;
}

// ---- JPEG ------------------------------------------------------------------------------------------------
// The JPEG with a segment (marker and payload) inserted right after its start-of-image marker.
inline Bytes WithSegment(const Bytes& jpeg, std::uint8_t marker, const Bytes& payload) {
    Bytes segment{0xFF, marker};
    PutU16BE(segment, static_cast<std::uint32_t>(payload.size() + 2));
    Append(segment, payload);
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    Append(out, segment);
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// ---- PNG -------------------------------------------------------------------------------------------------
// A PNG's chunks: offset of each chunk's length field and its type.
struct PngChunk {
    std::size_t offset;
    std::uint32_t length;
    std::string type;
};

inline std::vector<PngChunk> PngChunks(const Bytes& png) {
    std::vector<PngChunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length =
            static_cast<std::uint32_t>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
        chunks.push_back({at, length, std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                                  png.begin() + static_cast<std::ptrdiff_t>(at + 8))});
        at += 12 + length;
    }
    return chunks;
}

}  // namespace imagetest
