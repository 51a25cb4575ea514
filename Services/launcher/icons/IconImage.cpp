// IconLoader::CreateImageFromIcon: one shell icon into a new engine image, with no state kept between calls.

#include "IconLoader.h"
#include "icons/IconBitmap.h"

#include "platform/Display.h"
#include "platform/Gdi.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvo::Services::Launcher {
namespace {

// The drawing objects of one conversion, released in the platform's order whatever the outcome.
class DrawingSurface {
public:
    DrawingSurface() : screen_(platform::GetDC(nullptr)), memory_(platform::CreateCompatibleDC(screen_)) {
        if (memory_ != nullptr) platform::SetBkMode(memory_, platform::TRANSPARENT);
    }
    ~DrawingSurface() {
        if (previous_ != nullptr) platform::SelectObject(memory_, previous_);
        for (const platform::HBITMAP bitmap : bitmaps_) platform::DeleteObject(bitmap);
        if (memory_ != nullptr) platform::DeleteDC(memory_);
        platform::ReleaseDC(nullptr, screen_);
    }
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    bool IsReady() const { return memory_ != nullptr; }

    // Makes a bitmap of the description, selects it, clears it and draws the icon into it with the flags;
    // null when the bitmap cannot be made. The bitmap lives as long as the surface.
    std::uint32_t* Draw(const platform::BITMAPINFO& info, platform::HICON icon, platform::UINT flags) {
        void* bits = nullptr;
        const platform::HBITMAP bitmap =
            platform::CreateDIBSection(memory_, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap == nullptr) return nullptr;
        bitmaps_.push_back(bitmap);
        const platform::HGDIOBJ previous = platform::SelectObject(memory_, bitmap);
        if (previous_ == nullptr) previous_ = previous;
        const int width = info.bmiHeader.biWidth;
        const int height = info.bmiHeader.biHeight;
        std::memset(bits, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        platform::DrawIconEx(memory_, 0, 0, icon, width, height, 0, nullptr, flags);
        return static_cast<std::uint32_t*>(bits);
    }

private:
    platform::HDC screen_;
    platform::HDC memory_;
    platform::HGDIOBJ previous_ = nullptr;
    std::vector<platform::HBITMAP> bitmaps_;
};

}  // namespace

boost::intrusive_ptr<ondrel::Image> IconLoader::CreateImageFromIcon(platform::HICON icon, int width, int height) {
    DrawingSurface surface;
    if (!surface.IsReady() || width <= 0 || height <= 0) return nullptr;
    const platform::BITMAPINFO info = DescribeIconBitmap(width, height);
    const std::uint32_t* mask = surface.Draw(info, icon, platform::DI_MASK);
    if (mask == nullptr) return nullptr;
    std::uint32_t* colour = surface.Draw(info, icon, platform::DI_NORMAL);
    if (colour == nullptr) return nullptr;

    ApplyMaskAlpha(mask, colour, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The engine's bitmap-file reader takes the fourth byte of a 32-bit bit-field file for padding (the masks
    // name no alpha), which would lose the transparency: the same bottom-up pixels go in as raw pixels instead.
    boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
    if (!image->LoadMemory(reinterpret_cast<const unsigned char*>(colour), width, height, 32)) return nullptr;
    return image;
}

}  // namespace Orvo::Services::Launcher
