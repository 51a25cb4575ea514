/*
 * Parses a QTC1 container into levels and unpacks ATC blocks into plain RGB or RGBA bytes.
 * ReadLevels checks each record against the bytes that remain before using it. The levels it
 * returns point into the caller's buffer, which must outlive them. DecodeAtc takes one such level,
 * builds a palette of four colours for each 4x4 block and picks one per texel by a two-bit index.
 */
#include "ondrel/Qtc1.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ondrel::qtc1 {
namespace {

// Four signature bytes, then the level count.
constexpr std::size_t kHeaderSize = 8;
// Width, height, format code and data size sit at offsets 0, 4, 8 and 16; the words at 12 and 20
// are not read. The level's data follows the record directly.
constexpr std::size_t kRecordSize = 24;
constexpr std::int32_t kMaxSide = 1024;

// Little-endian, put together byte by byte so that the address needs no alignment: 01 02 00 00
// gives 513.
std::uint32_t ReadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::int32_t ReadI32(const std::uint8_t* at) { return static_cast<std::int32_t>(ReadU32(at)); }

bool IsKnownFormat(std::int32_t code) {
    switch (static_cast<LevelFormat>(code)) {
    case LevelFormat::Rgba8888:
    case LevelFormat::Rgb888:
    case LevelFormat::Rgb565:
    case LevelFormat::AtcExplicitAlpha:
    case LevelFormat::AtcRgb:
        return true;
    }
    return false;
}

// The bytes a level of these sides needs; sides are at most 1024, so nothing overflows.
std::size_t DataSize(LevelFormat format, std::size_t width, std::size_t height) {
    // Partly filled blocks count whole: a 5x4 level has 2 x 1 blocks, which is 16 bytes as AtcRgb
    // and 32 with explicit alpha.
    const std::size_t blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (format) {
    case LevelFormat::Rgba8888:
        return width * height * 4;
    case LevelFormat::Rgb888:
        return width * height * 3;
    case LevelFormat::Rgb565:
        return width * height * 2;
    case LevelFormat::AtcExplicitAlpha:
        return blocks * 16;
    case LevelFormat::AtcRgb:
        return blocks * 8;
    }
    return 0;
}

struct Rgb {
    int r, g, b;
};

// The top bits are repeated at the bottom so that the full range is reached: 31 becomes 248 | 7 =
// 255, and 0 stays 0.
Rgb Expand555(std::uint32_t colour) {
    const int r = static_cast<int>((colour >> 10) & 0x1F);
    const int g = static_cast<int>((colour >> 5) & 0x1F);
    const int b = static_cast<int>(colour & 0x1F);
    return {r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2};
}

// Green has six bits here, so it shifts by 2 and repeats its top two: 63 becomes 252 | 3 = 255.
Rgb Expand565(std::uint32_t colour) {
    const int r = static_cast<int>((colour >> 11) & 0x1F);
    const int g = static_cast<int>((colour >> 5) & 0x3F);
    const int b = static_cast<int>(colour & 0x1F);
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

// Weighted average per channel, rounded down: 100 and 0 with weights 2 and 1 give 200 / 3 = 66.
// The weights must not add up to 0.
Rgb Mix(const Rgb& a, int weightA, const Rgb& b, int weightB) {
    const int total = weightA + weightB;
    return {(a.r * weightA + b.r * weightB) / total, (a.g * weightA + b.g * weightB) / total,
            (a.b * weightA + b.b * weightB) / total};
}

// The first colour is stored as 555, which leaves its top bit free to choose the palette; the
// second is 565. With the bit clear, the entries run evenly from c0 to c1.
std::array<Rgb, 4> Palette(const std::uint8_t* block) {
    const std::uint32_t word0 = static_cast<std::uint32_t>(block[0]) | static_cast<std::uint32_t>(block[1]) << 8;
    const std::uint32_t word1 = static_cast<std::uint32_t>(block[2]) | static_cast<std::uint32_t>(block[3]) << 8;
    const Rgb c0 = Expand555(word0);
    const Rgb c1 = Expand565(word1);
    if ((word0 & 0x8000u) == 0) {
        return {c0, Mix(c0, 2, c1, 1), Mix(c0, 1, c1, 2), c1};
    }
    // With the bit set, entry 0 is black and entry 1 is c0 less a quarter of c1, held at 0: 100
    // and 80 give 80, while 10 and 80 give 0.
    const Rgb lowered{std::max(c0.r - c1.r / 4, 0), std::max(c0.g - c1.g / 4, 0), std::max(c0.b - c1.b / 4, 0)};
    return {Rgb{0, 0, 0}, lowered, c0, c1};
}

}  // namespace

// One bad record rejects the whole container. A level count of zero or less gives an empty list,
// not nullopt.
std::optional<std::vector<Level>> ReadLevels(const std::uint8_t* bytes, std::size_t count) {
    if (bytes == nullptr || count < kHeaderSize || std::memcmp(bytes, "QTC1", 4) != 0) {
        return std::nullopt;
    }
    const std::int32_t levelCount = ReadI32(bytes + 4);
    std::vector<Level> levels;
    std::size_t offset = kHeaderSize;
    for (std::int32_t i = 0; i < levelCount; ++i) {
        // offset never passes count, since every advance was checked first, so this subtraction
        // cannot wrap.
        if (count - offset < kRecordSize) {
            return std::nullopt;
        }
        const std::uint8_t* record = bytes + offset;
        const std::int32_t width = ReadI32(record);
        const std::int32_t height = ReadI32(record + 4);
        const std::int32_t code = ReadI32(record + 8);
        const std::size_t size = ReadU32(record + 16);
        if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide || !IsKnownFormat(code)) {
            return std::nullopt;
        }
        const auto format = static_cast<LevelFormat>(code);
        const std::size_t dataOffset = offset + kRecordSize;
        // The stored size must match the sides exactly: an 8x8 AtcRgb level needs 4 blocks, so 32
        // bytes. Comparing with what remains, rather than adding size to the offset, avoids
        // overflow.
        if (size != DataSize(format, static_cast<std::size_t>(width), static_cast<std::size_t>(height)) ||
            count - dataOffset < size) {
            return std::nullopt;
        }
        levels.push_back(Level{width, height, format, bytes + dataOffset, size});
        offset = dataOffset + size;
    }
    return levels;
}

// Gives rows packed without padding, 3 or 4 bytes per pixel; empty when the level is not ATC or
// its data is too short.
std::vector<std::uint8_t> DecodeAtc(const Level& level) {
    const bool explicitAlpha = level.format == LevelFormat::AtcExplicitAlpha;
    if ((!explicitAlpha && level.format != LevelFormat::AtcRgb) || level.width < 1 || level.height < 1 ||
        level.data == nullptr ||
        level.size < DataSize(level.format, static_cast<std::size_t>(level.width),
                              static_cast<std::size_t>(level.height))) {
        return {};
    }
    const std::size_t width = static_cast<std::size_t>(level.width);
    const std::size_t height = static_cast<std::size_t>(level.height);
    const std::size_t channels = explicitAlpha ? 4 : 3;
    const std::size_t blockSize = explicitAlpha ? 16 : 8;
    const std::size_t blocksAcross = (width + 3) / 4;
    std::vector<std::uint8_t> pixels(width * height * channels);
    for (std::size_t blockY = 0; blockY * 4 < height; ++blockY) {
        for (std::size_t blockX = 0; blockX < blocksAcross; ++blockX) {
            const std::uint8_t* block = level.data + (blockY * blocksAcross + blockX) * blockSize;
            // With explicit alpha, 8 bytes of alpha come before the colour half of the block.
            const std::uint8_t* colourBlock = explicitAlpha ? block + 8 : block;
            const std::array<Rgb, 4> palette = Palette(colourBlock);
            const std::uint32_t indices = ReadU32(colourBlock + 4);
            // Blocks at the right and bottom edges may reach past the picture, and those texels
            // are skipped: at width 5 the second block writes one column.
            for (std::size_t y = 0; y < 4 && blockY * 4 + y < height; ++y) {
                for (std::size_t x = 0; x < 4 && blockX * 4 + x < width; ++x) {
                    const std::size_t texel = 4 * y + x;
                    // Indices start at the lowest bits: texel 6 (x 2, y 1) uses bits 12 and 13.
                    const Rgb& colour = palette[(indices >> (2 * texel)) & 3u];
                    std::uint8_t* out = &pixels[((blockY * 4 + y) * width + blockX * 4 + x) * channels];
                    out[0] = static_cast<std::uint8_t>(colour.r);
                    out[1] = static_cast<std::uint8_t>(colour.g);
                    out[2] = static_cast<std::uint8_t>(colour.b);
                    if (explicitAlpha) {
                        const std::uint8_t pair = block[texel / 2];
                        // Two texels share a byte, the even one in the low half: texel 6 reads the
                        // low half of byte 3. Multiplying by 17 stretches 0..15 to 0..255.
                        const int alpha = (texel % 2 == 0) ? (pair & 0x0F) : (pair >> 4);
                        out[3] = static_cast<std::uint8_t>(alpha * 17);
                    }
                }
            }
        }
    }
    return pixels;
}

}  // namespace ondrel::qtc1
