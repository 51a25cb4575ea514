#pragma once
// Camera-sized pictures made on the spot, without ever holding their pixels: a JPEG whose every 8 x 8 block is
// one colour (written as DC coefficients alone, 4:2:0 like camera photographs, about a megabyte at 50
// megapixels), and a PNG streamed row by row through zlib. Each is one colour with a marked top-left corner (an
// eighth of each side, rounded to whole 16-pixel blocks for the JPEG), so a thumbnail shows where it went. PNGs
// of any colour type and bit depth are written the same way from rows a function gives.

#include <cstdint>
#include <functional>
#include <vector>

namespace testkit {

struct PhotoColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// A baseline JPEG of width x height (each at most 65535), its mark in the given colour.
std::vector<std::uint8_t> GeneratedJpeg(int width, int height, PhotoColour colour, PhotoColour mark);
// An 8-bit RGB PNG of width x height, compressed quickly.
std::vector<std::uint8_t> GeneratedPng(int width, int height, PhotoColour colour, PhotoColour mark);

struct PngLayout {
    int width = 0;
    int height = 0;
    std::uint8_t bitDepth = 8;
    std::uint8_t colourType = 2;            // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    std::vector<std::uint8_t> palette;      // PLTE: red, green, blue an entry (colour type 3)
    std::vector<std::uint8_t> transparency; // tRNS as stored, none when empty
};
// The bytes of one row of a PNG of the layout, without its filter byte: (width x samples x bit depth + 7) / 8.
std::size_t PngRowBytes(const PngLayout& layout);
// A PNG of the layout whose row y (counted from the top) `fillRow` writes into PngRowBytes bytes; the rows are
// compressed quickly as they come, so a picture of any size costs one row and its compressed bytes.
std::vector<std::uint8_t> GeneratedPngOf(const PngLayout& layout,
                                         const std::function<void(int y, std::uint8_t* row)>& fillRow);

}  // namespace testkit
