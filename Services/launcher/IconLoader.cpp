#include "IconLoader.h"

#include "platform/Display.h"
#include "platform/Gdi.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvo::Services::Launcher {
namespace {

using platform::DWORD;

// A width x height bitmap: one plane, 32 bits, BI_BITFIELDS with the masks 0xFF0000, 0xFF00 and 0xFF, bottom-up
// rows, the image size of whole 32-bit rows.
platform::BITMAPINFO DescribeIconBitmap(int width, int height) {
    platform::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(platform::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = platform::BI_BITFIELDS;
    info.bmiHeader.biSizeImage =
        static_cast<DWORD>((static_cast<std::uint64_t>(width) * 32 + 31) / 32 * 4 * static_cast<std::uint64_t>(height));
    info.bmiColors[0] = 0xFF0000;
    info.bmiColors[1] = 0xFF00;
    info.bmiColors[2] = 0xFF;
    return info;
}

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

    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t index = 0; index < count; ++index) {
        const bool transparent = (mask[index] & 0x00FFFFFF) != 0;
        colour[index] = (colour[index] & 0x00FFFFFF) | (transparent ? 0u : 0xFF000000u);
    }
    // The engine's bitmap-file reader takes the fourth byte of a 32-bit bit-field file for padding (the masks
    // name no alpha), which would lose the transparency: the same bottom-up pixels go in as raw pixels instead.
    boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
    if (!image->LoadMemory(reinterpret_cast<const unsigned char*>(colour), width, height, 32)) return nullptr;
    return image;
}

}  // namespace Orvo::Services::Launcher
