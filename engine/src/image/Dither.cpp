/*
 * Reduces 8-bit channels to 4, 5 or 6 bits, adding a position-dependent threshold before each
 * division so that in-between shades become a pattern of the two nearest levels. The three 16x16
 * threshold planes are computed at compile time and checked to hold each byte value once.
 * DitherTo16Bits walks the bitmap row by row, picks a threshold per channel from the pixel's
 * position and packs the results into 565 or 4444 words.
 */
#include "image/Dither.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace ondrel::image {
namespace {

using Plane = std::array<std::uint8_t, 256>;

// A 16x16 Bayer matrix (a permutation of 0...255) whose first row is moved to the given values by swaps,
// so the plane stays a permutation.
constexpr Plane MakePlane(const std::array<std::uint8_t, 16>& firstRow) {
    Plane plane{};
    for (unsigned y = 0; y < 16; ++y) {
        for (unsigned x = 0; x < 16; ++x) {
            unsigned value = 0;
            for (unsigned bit = 0; bit < 4; ++bit) {
                // The lowest coordinate bits land in the highest value bits, which keeps
                // neighbours far apart: x 1, y 0 gives 128, and x 1, y 1 gives 64.
                const unsigned shift = 2 * (3 - bit);
                value |= (((x ^ y) >> bit) & 1u) << (shift + 1) | ((y >> bit) & 1u) << shift;
            }
            plane[x + 16 * y] = static_cast<std::uint8_t>(value);
        }
    }
    // The wanted values must differ from each other: a repeat would be found in an earlier column
    // and swapped out of it. For plane 0, column 0 wants 192, found at index 16, so 192 and 0
    // change places.
    for (std::size_t column = 0; column < 16; ++column) {
        std::size_t at = 0;
        while (plane[at] != firstRow[column]) {
            ++at;
        }
        const std::uint8_t moved = plane[column];
        plane[column] = plane[at];
        plane[at] = moved;
    }
    return plane;
}

// Plane 0 serves blue and alpha, plane 1 green, plane 2 red; indexed by (x & 15) + 16 * (y & 15).
constexpr std::array<Plane, 3> kThresholds = {
    MakePlane({192, 11, 183, 125, 26, 145, 44, 244, 8, 168, 139, 38, 174, 27, 141, 43}),
    MakePlane({184, 63, 169, 99, 204, 70, 111, 179, 62, 231, 101, 206, 132, 85, 237, 109}),
    MakePlane({23, 233, 121, 159, 89, 149, 46, 82, 157, 122, 24, 150, 52, 226, 61, 143}),
};

constexpr bool IsPermutation(const Plane& plane) {
    std::array<bool, 256> seen{};
    for (const std::uint8_t value : plane) {
        if (seen[value]) {
            return false;
        }
        seen[value] = true;
    }
    return true;
}
static_assert(IsPermutation(kThresholds[0]) && IsPermutation(kThresholds[1]) && IsPermutation(kThresholds[2]));

// Value 100 with step 8 gives 12 for thresholds 0 to 3 and 13 for 4 to 7, averaging 12.5. The cap
// is needed at the top: 255 + 7 over 8 is 32, one more than five bits hold.
constexpr unsigned Quantise(unsigned value, unsigned threshold, unsigned step, unsigned maximum) {
    return std::min((value + threshold) / step, maximum);
}

}  // namespace

std::vector<std::uint16_t> DitherTo16Bits(FIBITMAP* bitmap) {
    const unsigned depth = FreeImage_GetBPP(bitmap);
    // Other image types can also have 32 bits per pixel, such as FreeImage's float images, so
    // depth alone does not prove byte channels.
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || (depth != 24 && depth != 32)) {
        return {};
    }
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    const unsigned bytesPerPixel = depth / 8;
    std::vector<std::uint16_t> texels(static_cast<std::size_t>(width) * height);
    // FreeImage's row 0 is the bottom row; the texture's first row is the picture's top row. The dither
    // position counts x from the right edge.
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* source = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        std::uint16_t* target = &texels[static_cast<std::size_t>(height - 1 - y) * width];
        for (unsigned column = 0; column < width; ++column) {
            const BYTE* pixel = source + static_cast<std::size_t>(column) * bytesPerPixel;
            const std::size_t i = ((width - 1 - column) & 15u) + 16u * (y & 15u);
            const unsigned red = pixel[FI_RGBA_RED];
            const unsigned green = pixel[FI_RGBA_GREEN];
            const unsigned blue = pixel[FI_RGBA_BLUE];
            if (depth == 24) {
                // Thresholds are scaled to stay below the step: 0 to 7 for step 8, 0 to 3 for step
                // 4 and, for 32-bit bitmaps, 0 to 15 for step 16.
                const unsigned r5 = Quantise(red, kThresholds[2][i] / 32u, 8, 31);
                const unsigned g6 = Quantise(green, kThresholds[1][i] / 64u, 4, 63);
                const unsigned b5 = Quantise(blue, kThresholds[0][i] / 32u, 8, 31);
                target[column] = static_cast<std::uint16_t>(r5 << 11 | g6 << 5 | b5);
            } else {
                const unsigned r4 = Quantise(red, kThresholds[2][i] / 16u, 16, 15);
                const unsigned g4 = Quantise(green, kThresholds[1][i] / 16u, 16, 15);
                const unsigned b4 = Quantise(blue, kThresholds[0][i] / 16u, 16, 15);
                const unsigned a4 = Quantise(pixel[FI_RGBA_ALPHA], kThresholds[0][i] / 16u, 16, 15);
                target[column] = static_cast<std::uint16_t>(r4 << 12 | g4 << 8 | b4 << 4 | a4);
            }
        }
    }
    return texels;
}

}  // namespace ondrel::image
