#pragma once
// QTC1 texture containers built in memory, so that tests and benchmarks can draw textures without shipping
// texture files.

#include "kit/Rgba.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace testkit {

// A QTC1 container of one RGBA 8888 level whose texel (x, y), row 0 first, is texel(x, y).
inline std::vector<std::uint8_t> QtcTexture(int width, int height, const std::function<Rgba(int, int)>& texel) {
    std::vector<std::uint8_t> out{'Q', 'T', 'C', '1'};
    const auto put = [&out](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    put(1);
    put(static_cast<std::uint32_t>(width));
    put(static_cast<std::uint32_t>(height));
    put(1);  // RGBA 8888
    put(0);
    put(static_cast<std::uint32_t>(width * height * 4));
    put(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba pixel = texel(x, y);
            out.insert(out.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
        }
    }
    return out;
}

}  // namespace testkit
