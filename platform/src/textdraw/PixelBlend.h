#pragma once
// Blending text coverage into the pixels of a bitmap.

#include "platform/TextDraw.h"

#include <cstdint>

namespace platform::textdraw {

// Blends color into count pixels from (x, y) to the right, each by its coverage (0 ... 255); a null
// coverage means full coverage. The span must lie inside the bitmap.
void BlendSpan(Bitmap& target, int x, int y, const std::uint8_t* coverage, int count, Color color);

}  // namespace platform::textdraw
