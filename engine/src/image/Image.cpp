/*
 * Manages what an image holds: a FreeImage bitmap, a texture and pending data, released together
 * by Clear. Without a bitmap, width, height and depth read 0, even if a texture exists.
 */
#include "ondrel/Image.h"

#include "image/guard/Admission.h"

#include <FreeImage.h>

namespace ondrel {

void Image::BitmapDeleter::operator()(FIBITMAP* bitmap) const noexcept { FreeImage_Unload(bitmap); }

Image::Image() = default;

Image::~Image() { Clear(); }

void Image::Clear() {
    bitmap_.reset();
    texture_.reset();
    compressed_ = false;
    pending_ = std::monostate{};
}

Image::BitmapPtr Image::TakeBitmap() {
    // The bitmap is moved out before Clear, which would otherwise free it; the image is then left
    // empty and not writable.
    BitmapPtr bitmap = std::move(bitmap_);
    Clear();
    writable_ = false;
    return bitmap;
}

int Image::GetWidth() const { return bitmap_ ? static_cast<int>(FreeImage_GetWidth(bitmap_.get())) : 0; }

int Image::GetHeight() const { return bitmap_ ? static_cast<int>(FreeImage_GetHeight(bitmap_.get())) : 0; }

std::uint64_t Image::GetPixelBudget() { return image::PixelBudget(); }

void Image::SetPixelBudget(std::uint64_t pixels) { image::SetPixelBudget(pixels); }

int Image::GetDepth() const { return bitmap_ ? static_cast<int>(FreeImage_GetBPP(bitmap_.get())) : 0; }

}  // namespace ondrel
