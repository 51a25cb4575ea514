#pragma once
// One converted icon: width x height 32-bit pixels 0xAARRGGBB, bottom-up rows (a bottom-up 32-bit DIB with the
// masks 0xFF0000, 0xFF00 and 0xFF and the alpha in the top byte). Shared and never changed once made, so the
// cache and a completion on its way to the UI thread can hold the same pixels.

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvo::Services::Launcher {

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

using SharedIconPixels = std::shared_ptr<const IconPixels>;

}  // namespace Orvo::Services::Launcher
