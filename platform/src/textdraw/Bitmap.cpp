/*
 * Sizes and reads bitmaps in three pixel formats and blends one-coloured spans into them. Text
 * drawing reaches the pixels through BlendSpan, which picks the format once per span and then
 * mixes each covered pixel towards the colour in 8-bit channels. Rows are found through the
 * bitmap's stride, pixels through the format's byte size.
 */
#include "PixelBlend.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

std::size_t BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::Gray8:
            return 1;
        case PixelFormat::Rgb565:
            return 2;
        case PixelFormat::Bgra32:
            return 4;
    }
    return 4;
}

std::size_t PixelBytes(int width, int height, PixelFormat format) {
    if (width < 0 || height < 0) throw std::invalid_argument("bitmap side below 0");
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Dividing the limit, instead of multiplying the pixel count first, keeps the check itself
    // from overflowing.
    if (pixels > std::vector<std::uint8_t>().max_size() / BytesPerPixel(format)) throw std::bad_alloc();
    return pixels * BytesPerPixel(format);
}

// (a × (255 - coverage) + b × coverage) / 255, rounded.
std::uint8_t Mix(unsigned a, unsigned b, unsigned coverage) {
    // Adding 127 rounds to the nearest value. For a = 100, b = 200 and coverage 128 the sum is
    // 38300, and 38427 / 255 gives 150. Coverage 0 gives exactly a, and 255 exactly b.
    return static_cast<std::uint8_t>((a * (255 - coverage) + b * coverage + 127) / 255);
}

// Repeating the top bits in the low ones spreads the values over the full 0 to 255: 31 becomes 248
// | 7 = 255, and 16 becomes 132. Shifting back down returns the original value.
unsigned Expand5(unsigned value) { return (value << 3) | (value >> 2); }
unsigned Expand6(unsigned value) { return (value << 2) | (value >> 4); }

}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format)
    : width_(width), height_(height), format_(format), pixels_(PixelBytes(width, height, format)) {}

std::size_t Bitmap::bytesPerPixel() const { return BytesPerPixel(format_); }

std::uint32_t Bitmap::Pixel(int x, int y) const {
    // Outside the bitmap the answer is 0, which a black Gray8 or Rgb565 pixel gives too.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* pixel =
        pixels_.data() + static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * bytesPerPixel();
    switch (format_) {
        case PixelFormat::Gray8:
            return *pixel;
        case PixelFormat::Rgb565: {
            std::uint16_t value;
            // Copied, not read through a cast pointer, since the buffer holds plain bytes.
            std::memcpy(&value, pixel, sizeof value);
            return value;
        }
        case PixelFormat::Bgra32:
            return static_cast<std::uint32_t>(pixel[0]) | static_cast<std::uint32_t>(pixel[1]) << 8 |
                   static_cast<std::uint32_t>(pixel[2]) << 16 | static_cast<std::uint32_t>(pixel[3]) << 24;
    }
    return 0;
}

namespace textdraw {

namespace {

// Runs blend(pixel, coverage) over the covered pixels of a span, pixel by pixel of size bytes.
template <class Blend>
void ForCovered(std::uint8_t* pixel, std::size_t size, const std::uint8_t* coverage, int count, Blend blend) {
    for (int i = 0; i < count; ++i, pixel += size) {
        // Null coverage means a solid span, as used for underlines and strikeouts.
        const unsigned alpha = coverage != nullptr ? coverage[i] : 255u;
        if (alpha != 0) blend(pixel, alpha);
    }
}

}  // namespace

// Nothing is checked against the bitmap here: the caller must pass a span that lies inside it.
void BlendSpan(Bitmap& target, int x, int y, const std::uint8_t* coverage, int count, Color color) {
    const std::size_t size = target.bytesPerPixel();
    std::uint8_t* pixel =
        target.data() + static_cast<std::size_t>(y) * target.stride() + static_cast<std::size_t>(x) * size;
    switch (target.format()) {
        case PixelFormat::Gray8: {
            // The weights add up to 1000 and 500 rounds, so white stays 255 and pure red gives
            // 76745 / 1000 = 76.
            const unsigned luma = (299u * color.r + 587u * color.g + 114u * color.b + 500u) / 1000u;
            ForCovered(pixel, size, coverage, count,
                       [luma](std::uint8_t* p, unsigned alpha) { *p = Mix(*p, luma, alpha); });
            break;
        }
        case PixelFormat::Rgb565:
            ForCovered(pixel, size, coverage, count, [color](std::uint8_t* p, unsigned alpha) {
                std::uint16_t value;
                std::memcpy(&value, p, sizeof value);
                const unsigned r = Mix(Expand5(value >> 11), color.r, alpha);
                const unsigned g = Mix(Expand6((value >> 5) & 0x3F), color.g, alpha);
                const unsigned b = Mix(Expand5(value & 0x1F), color.b, alpha);
                // The low bits are dropped again; a channel mixed with its own expanded value is
                // therefore unchanged.
                value = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
                std::memcpy(p, &value, sizeof value);
            });
            break;
        case PixelFormat::Bgra32:
            ForCovered(pixel, size, coverage, count, [color](std::uint8_t* p, unsigned alpha) {
                p[0] = Mix(p[0], color.b, alpha);
                p[1] = Mix(p[1], color.g, alpha);
                p[2] = Mix(p[2], color.r, alpha);
                // Alpha moves towards opaque with the coverage: 0 at coverage 128 becomes 128.
                p[3] = Mix(p[3], 255, alpha);
            });
            break;
    }
}

}  // namespace textdraw
}  // namespace platform
