#pragma once
// Our own readers of the five formats' headers and layouts. They run before FreeImage sees a byte and answer
// none for anything they cannot vouch for: a cut header, an unknown or impossible depth or compression, a side
// of 0, a picture whose pixel data does not fit the file, a directory or block that runs past the end. They
// never judge the pixel budget; the guard does (Admission.h).

#include "image/guard/ByteReader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ondrel::image {

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    std::uint64_t pixels() const { return std::uint64_t{width} * height; }
};

// ---- PNG ---------------------------------------------------------------------------------------------------
struct PngHeader {
    PictureSize size;
    std::uint8_t bitDepth = 0;
    std::uint8_t colourType = 0;
    // The transparent grey sample (tRNS) of a grey picture without alpha, at the picture's bit depth.
    std::optional<std::uint16_t> greyKey;
};
// The image header and the chunks up to the first image data chunk.
std::optional<PngHeader> ReadPngHeader(ByteView bytes);
bool HasPngSignature(ByteView bytes);

// ---- JPEG --------------------------------------------------------------------------------------------------
struct JpegLayout {
    PictureSize size;
    bool progressive = false;  // a frame of several scans, whose decoder keeps every coefficient
    // Whole segments (marker included) before the first scan that carry metadata, which the engine never
    // reads: EXIF and XMP (APP1), ICC profiles, IPTC and other application data, comments. APP0 (JFIF) and
    // APP14 (the colour transform) stay.
    std::vector<ByteView> metadata;
};
// The segments up to the first scan: one supported frame (8-bit baseline, extended or progressive, Huffman
// or arithmetic; 1, 3 or 4 components).
std::optional<JpegLayout> ReadJpegLayout(ByteView bytes);

// ---- GIF ---------------------------------------------------------------------------------------------------
struct GifLayout {
    PictureSize screen;
    std::uint32_t frameLeft = 0;
    std::uint32_t frameTop = 0;
    PictureSize frame;
    ByteView head;     // signature, logical screen descriptor and global colour table
    ByteView control;  // the first frame's graphic control extension (empty when there is none)
    ByteView image;    // the first frame's descriptor, local colour table and complete data sub-blocks
};
// The logical screen and the first frame, whose data must end with its terminator inside the file.
std::optional<GifLayout> ReadGifLayout(ByteView bytes);

// ---- BMP ---------------------------------------------------------------------------------------------------
struct BitFields {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;  // 0: no alpha channel
};
struct BmpHeader {
    PictureSize size;
    std::uint32_t headerBytes = 0;  // 12, 16, 40, 52, 56, 64, 108 or 124
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;  // none, 8- or 4-bit run lengths, or bit fields
    bool topDown = false;
    std::uint32_t pixelsPerMetreX = 0;
    std::uint32_t pixelsPerMetreY = 0;
    bool rgbWithAlphaByte = false;  // 32 bits, uncompressed: the fourth byte may or may not be alpha
    std::optional<BitFields> bitFields;
    ByteView palette;  // a paletted picture's colours: 3 bytes each after a core header, else 4
    ByteView pixels;   // the pixel rows, or the run-length stream through its end-of-bitmap code
};
// A header of any size the format defines; every palette entry, mask and pixel row (or the complete RLE
// stream, which must stay inside the picture) within the file.
std::optional<BmpHeader> ReadBmpHeader(ByteView bytes);

// ---- ICO ---------------------------------------------------------------------------------------------------
struct IconImage {
    ByteView image;  // a PNG file, or a bitmap header with palette, pixels and mask
    bool png = false;
    PictureSize size;             // the picture's sides (a bitmap's height without its mask)
    std::uint16_t bitCount = 0;   // bits per pixel of a bitmap image; 0 for PNG
    ByteView mask;                // a bitmap's AND mask rows, bottom row first, each padded to 4 bytes
};
// The icon the engine shows: the largest by area, then by depth (PNG counting as deepest), then the first.
// Every entry must be sound: inside the file, after the directory, with a supported image.
std::optional<IconImage> ReadIcoChoice(ByteView bytes);

}  // namespace ondrel::image
