#pragma once
// QTC1: a little-endian container of ready-made texture levels, prepared offline with their mipmaps.
//
//   0  "QTC1"        4  level count (int32; level i is mipmap level i)        8  the level records
//   record: 0 width (1...1024)  4 height (1...1024)  8 format code  12 unused  16 data size  20 reserved
//           24 the level's data; the next record follows the data.
//
// Format codes: 1 RGBA 8888, 2 RGB 888, 3 RGB 565 (rows tightly packed, top row first), 20 ATC with
// explicit alpha, 21 ATC RGB (4x4 blocks, see DecodeAtc). The GL has no ATC support, so those levels are
// decoded here before upload.

#include "ondrel/Export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ondrel::qtc1 {

enum class LevelFormat : std::int32_t {
    Rgba8888 = 1,
    Rgb888 = 2,
    Rgb565 = 3,
    AtcExplicitAlpha = 20,
    AtcRgb = 21,
};

// One level; data points into the container's bytes.
struct Level {
    int width = 0;
    int height = 0;
    LevelFormat format = LevelFormat::Rgba8888;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The levels of a container, in order. Empty for a level count of 0 or less. None when the magic is wrong,
// a record or its data runs past the end, a side is outside 1...1024, the format code is unknown, or the data
// size is not exactly what the level's sides and format need.
ONDREL_API std::optional<std::vector<Level>> ReadLevels(const std::uint8_t* bytes, std::size_t count);

// Decodes an ATC level (AtcRgb or AtcExplicitAlpha; anything else gives nothing) into tightly packed pixels in
// the order of the data's blocks: RGB 888 for AtcRgb, RGBA 8888 for AtcExplicitAlpha.
//
// A block covers 4x4 pixels, blocks run left to right, then down. An ATC RGB block is 8 bytes: colour 0
// (16 bits: a mode bit 15, then RGB 555), colour 1 (RGB 565), and 32 bits of 2-bit indices, pixel (x, y) of
// the block at bits 2 * (4y + x). Mode 0 palette: c0, (2 c0 + c1) / 3, (c0 + 2 c1) / 3, c1. Mode 1 palette:
// black, c0 - c1 / 4 (clamped at 0), c0, c1. An explicit-alpha block is 8 bytes of 4-bit alphas (pixel
// (x, y) at bits 4 * (4y + x) of the little-endian 64-bit word) followed by an ATC RGB block.
ONDREL_API std::vector<std::uint8_t> DecodeAtc(const Level& level);

}  // namespace ondrel::qtc1
