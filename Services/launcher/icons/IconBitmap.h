#pragma once
// The bitmaps icons are drawn into, and the transparency taken from an icon's mask.

#include "platform/Gdi.h"

#include <cstddef>
#include <cstdint>

namespace Orvo::Services::Launcher {

// A width x height bitmap: one plane, 32 bits, BI_BITFIELDS with the masks 0xFF0000, 0xFF00 and 0xFF, bottom-up
// rows, the image size of whole 32-bit rows.
platform::BITMAPINFO DescribeIconBitmap(int width, int height);

// Alpha from the mask pass: 0 where the mask pixel has any of its low 24 bits set (a transparent pixel of the
// icon), 0xFF elsewhere; the colour's low 24 bits stay.
void ApplyMaskAlpha(const std::uint32_t* mask, std::uint32_t* colour, std::size_t count);

}  // namespace Orvo::Services::Launcher
