#pragma once
// The icon thread's drawing objects: a memory device context made when the thread starts and a pair of 32-bit
// bitmaps (the icon's mask and its colours) kept from icon to icon and made again only for an icon of another
// size. One canvas per icon thread; it is used on that thread only.

#include "icons/IconPixels.h"

#include "platform/Gdi.h"

#include <cstdint>

namespace Orvo::Services::Launcher {

class IconCanvas {
public:
    IconCanvas();
    ~IconCanvas();
    IconCanvas(const IconCanvas&) = delete;
    IconCanvas& operator=(const IconCanvas&) = delete;

    // The icon drawn at width x height, its alpha taken from its mask; null when the context or a bitmap cannot
    // be made (the pair then is made again for the next icon). The caller keeps the icon.
    SharedIconPixels Render(platform::HICON icon, int width, int height);

private:
    // The bitmap pair at width x height, kept when it already has that size.
    bool Prepare(int width, int height);
    void DeleteBitmaps();

    platform::HDC memory_ = nullptr;
    platform::HBITMAP mask_ = nullptr;
    platform::HBITMAP colour_ = nullptr;
    std::uint32_t* maskBits_ = nullptr;
    std::uint32_t* colourBits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace Orvo::Services::Launcher
