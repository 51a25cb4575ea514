#pragma once
// Camera-sized pictures made on the spot, without ever holding their pixels: a JPEG whose every 8 x 8 block is
// one colour (written as DC coefficients alone, 4:2:0 like camera photographs, about a megabyte at 50
// megapixels), and a PNG streamed row by row through zlib. Each is one colour with a marked top-left corner (an
// eighth of each side, rounded to whole 16-pixel blocks for the JPEG), so a thumbnail shows where it went.

#include <cstdint>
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

}  // namespace testkit
