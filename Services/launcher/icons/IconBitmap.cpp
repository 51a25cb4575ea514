/*
 * Describes the 32-bit bitmaps an icon is drawn into and turns the drawn mask into the alpha byte
 * of the colour pixels.
 */
#include "icons/IconBitmap.h"

namespace Orvo::Services::Launcher {

platform::BITMAPINFO DescribeIconBitmap(int width, int height) {
    platform::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(platform::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = platform::BI_BITFIELDS;
    // Computed in 64 bits, then narrowed: 48 x 48 gives 1567 / 32 = 48 units, times 4 = 192 bytes
    // a row, 9216 in all.
    info.bmiHeader.biSizeImage = static_cast<platform::DWORD>(
        (static_cast<std::uint64_t>(width) * 32 + 31) / 32 * 4 * static_cast<std::uint64_t>(height));
    info.bmiColors[0] = 0xFF0000;
    info.bmiColors[1] = 0xFF00;
    info.bmiColors[2] = 0xFF;
    return info;
}

void ApplyMaskAlpha(const std::uint32_t* mask, std::uint32_t* colour, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        const bool transparent = (mask[index] & 0x00FFFFFF) != 0;
        // Any alpha left by drawing is discarded: 0x12345678 becomes 0xFF345678 where opaque.
        colour[index] = (colour[index] & 0x00FFFFFF) | (transparent ? 0u : 0xFF000000u);
    }
}

}  // namespace Orvo::Services::Launcher
