/*
 * Draws an icon twice into a pair of bitmaps, once for its mask and once for its colours, and
 * returns a copy of the colours with alpha from the mask. Render calls Prepare first, which keeps
 * or remakes the pair, and both passes share one memory context.
 */
#include "icons/IconCanvas.h"

#include "icons/IconBitmap.h"

#include "platform/Display.h"

#include <cstring>

namespace Orvo::Services::Launcher {

IconCanvas::IconCanvas() {
    const platform::HDC screen = platform::GetDC(nullptr);
    memory_ = platform::CreateCompatibleDC(screen);
    // The screen context serves only as the model for the memory one, so it goes back at once.
    platform::ReleaseDC(nullptr, screen);
    if (memory_ != nullptr) platform::SetBkMode(memory_, platform::TRANSPARENT);
}

IconCanvas::~IconCanvas() {
    // Render leaves neither bitmap selected, so both can be deleted before their context.
    DeleteBitmaps();
    if (memory_ != nullptr) platform::DeleteDC(memory_);
}

void IconCanvas::DeleteBitmaps() {
    if (mask_ != nullptr) platform::DeleteObject(mask_);
    if (colour_ != nullptr) platform::DeleteObject(colour_);
    // Resetting the handles and sizes lets this run again without a double delete, and makes the
    // next Prepare build a new pair.
    mask_ = colour_ = nullptr;
    maskBits_ = colourBits_ = nullptr;
    width_ = height_ = 0;
}

bool IconCanvas::Prepare(int width, int height) {
    if (mask_ != nullptr && colour_ != nullptr && width == width_ && height == height_) return true;
    DeleteBitmaps();
    const platform::BITMAPINFO info = DescribeIconBitmap(width, height);
    void* maskBits = nullptr;
    void* colourBits = nullptr;
    mask_ = platform::CreateDIBSection(memory_, &info, platform::DIB_RGB_COLORS, &maskBits, nullptr, 0);
    if (mask_ != nullptr) {
        colour_ = platform::CreateDIBSection(memory_, &info, platform::DIB_RGB_COLORS, &colourBits, nullptr, 0);
    }
    // A half-made pair is dropped too, so later calls find both bitmaps or neither.
    if (mask_ == nullptr || colour_ == nullptr) {
        DeleteBitmaps();
        return false;
    }
    maskBits_ = static_cast<std::uint32_t*>(maskBits);
    colourBits_ = static_cast<std::uint32_t*>(colourBits);
    width_ = width;
    height_ = height;
    return true;
}

SharedIconPixels IconCanvas::Render(platform::HICON icon, int width, int height) {
    if (memory_ == nullptr || width <= 0 || height <= 0 || !Prepare(width, height)) return nullptr;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);

    const platform::HGDIOBJ previous = platform::SelectObject(memory_, mask_);
    // The bitmaps are reused, so the last icon's pixels must be cleared; a mask pixel left at zero
    // counts as opaque.
    std::memset(maskBits_, 0, count * sizeof(std::uint32_t));
    platform::DrawIconEx(memory_, 0, 0, icon, width, height, 0, nullptr, platform::DI_MASK);
    platform::SelectObject(memory_, colour_);
    std::memset(colourBits_, 0, count * sizeof(std::uint32_t));
    platform::DrawIconEx(memory_, 0, 0, icon, width, height, 0, nullptr, platform::DI_NORMAL);
    // GDI does not delete a bitmap that is selected into a context, so the old object goes back
    // before a later DeleteBitmaps.
    platform::SelectObject(memory_, previous);

    auto pixels = std::make_shared<IconPixels>();
    pixels->width = width;
    pixels->height = height;
    // Copied because the next Render overwrites these bits, while the result may still be held by
    // others.
    pixels->pixels.assign(colourBits_, colourBits_ + count);
    ApplyMaskAlpha(maskBits_, pixels->pixels.data(), count);
    return pixels;
}

}  // namespace Orvo::Services::Launcher
