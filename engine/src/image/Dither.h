#pragma once
// The 16-bit texels of a texture, made from a 24- or 32-bit bitmap with an ordered dither: one threshold
// look-up per channel, so conversion stays cheap on large pictures.

#include <FreeImage.h>

#include <cstdint>
#include <vector>

namespace ondrel::image {

// RGB 565 texels from a 24-bit bitmap, or RGBA 4444 texels from a 32-bit one; rows from the picture's top
// row down. Empty for any other depth.
std::vector<std::uint16_t> DitherTo16Bits(FIBITMAP* bitmap);

}  // namespace ondrel::image
