#pragma once
// The layout of uncompressed bitmaps, as bitmap files store them and FreeImage holds them: what the header
// guard checks a file against is what the loader copies pixels by.

#include <cstdint>

namespace ondrel::image {

// Whether `bits` per pixel is a depth a bitmap can have.
constexpr bool IsBitmapDepth(unsigned bits) {
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// The bytes of one row of `width` pixels at `bits` per pixel: rows are padded to whole 32-bit words.
constexpr std::uint64_t BitmapRowBytes(std::uint64_t width, unsigned bits) {
    return (width * bits + 31u) / 32u * 4u;
}

}  // namespace ondrel::image
