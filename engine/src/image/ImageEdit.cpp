/*
 * Edits the bitmap in memory and fits it to texture sides, which are powers of two of at most 512.
 * Flips change the bitmap in place; the other edits build a new one and put it in place only once
 * it is complete. Whenever the pixels change, the texture is dropped, since it would still show
 * the old picture. Flips, rescales and crops need CanEdit, that is a bitmap and the writable flag.
 */
#include "ondrel/Image.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ondrel {
namespace {

constexpr int kMaxTextureSide = 512;

int TextureSide(int side) { return Image::NextPowerTwo(std::min(side, kMaxTextureSide)); }

}  // namespace

int Image::NextPowerTwo(int n) {
    // Copying the top set bit into all lower ones and adding 1 gives the next power: 300 becomes
    // 299, then 511, then 512. Subtracting first keeps 256 at 256; 0 wraps and comes back as 0.
    std::uint32_t m = static_cast<std::uint32_t>(n) - 1u;
    m |= m >> 1;
    m |= m >> 2;
    m |= m >> 4;
    m |= m >> 8;
    m |= m >> 16;
    return static_cast<int>(m + 1u);
}

bool Image::CanEdit() const { return writable_ && bitmap_; }

bool Image::ReplaceBitmap(BitmapPtr result) {
    // A failed FreeImage call arrives here as null, and the old bitmap and texture are kept.
    if (!result) {
        return false;
    }
    bitmap_ = std::move(result);
    texture_.reset();
    return true;
}

bool Image::FlipHorizontal() {
    if (!CanEdit()) {
        return false;
    }
    texture_.reset();
    return FreeImage_FlipHorizontal(bitmap_.get()) != FALSE;
}

bool Image::FlipVertical() {
    if (!CanEdit()) {
        return false;
    }
    texture_.reset();
    return FreeImage_FlipVertical(bitmap_.get()) != FALSE;
}

bool Image::Rescale(int width, int height, ScaleFilter filter) {
    if (!CanEdit() || filter < FilterBox || filter > FilterLanczos3) {
        return false;
    }
    return ReplaceBitmap(
        BitmapPtr(FreeImage_Rescale(bitmap_.get(), width, height, static_cast<FREE_IMAGE_FILTER>(filter))));
}

bool Image::Rescale(int size, ScaleFilter filter) {
    if (!CanEdit()) {
        return false;
    }
    const std::int64_t width = GetWidth();
    const std::int64_t height = GetHeight();
    // A picture smaller than size on both sides is not enlarged.
    if (width < size && height < size) {
        return ReplaceBitmap(BitmapPtr(FreeImage_Clone(bitmap_.get())));
    }
    // The other side in proportion, rounded to nearest.
    const auto proportional = [size](std::int64_t side, std::int64_t longer) {
        // 1000 by 333 at size 100 gives (66600 + 1000) / 2000 = 33; the lower bound of 1 keeps a
        // very thin picture from losing a side.
        return static_cast<int>(std::max<std::int64_t>((2 * side * size + longer) / (2 * longer), 1));
    };
    if (width > height) {
        return Rescale(size, proportional(height, width), filter);
    }
    return Rescale(proportional(width, height), size, filter);
}

bool Image::Crop(int left, int top, int right, int bottom) {
    if (!CanEdit()) {
        return false;
    }
    return ReplaceBitmap(BitmapPtr(FreeImage_Copy(bitmap_.get(), left, top, right, bottom)));
}

// Pads rather than scales: 300 by 200 becomes 512 by 256 with the picture in the top left corner.
// A side above 512 cannot fit, so the paste fails and the old bitmap stays.
bool Image::ResizeForTexture() {
    const int width = GetWidth();
    const int height = GetHeight();
    const int textureWidth = TextureSide(width);
    const int textureHeight = TextureSide(height);
    if (width == textureWidth && height == textureHeight) {
        return true;
    }
    FIBITMAP* picture = bitmap_.get();
    BitmapPtr padded(FreeImage_AllocateT(FreeImage_GetImageType(picture), textureWidth, textureHeight,
                                         static_cast<int>(FreeImage_GetBPP(picture)), FreeImage_GetRedMask(picture),
                                         FreeImage_GetGreenMask(picture), FreeImage_GetBlueMask(picture)));
    if (!padded) {
        return false;
    }
    const RGBQUAD* palette = FreeImage_GetPalette(picture);
    RGBQUAD* paddedPalette = FreeImage_GetPalette(padded.get());
    if (palette != nullptr && paddedPalette != nullptr) {
        std::memcpy(paddedPalette, palette, FreeImage_GetColorsUsed(picture) * sizeof(RGBQUAD));
    }
    // An alpha above 255 pastes the pixels as they are, without blending.
    if (!FreeImage_Paste(padded.get(), picture, 0, 0, 256)) {
        return false;
    }
    bitmap_ = std::move(padded);
    texture_.reset();
    return true;
}

// Stretches instead of padding, so 600 by 100 becomes 512 by 128 and proportions can change.
bool Image::RescaleForTexture() {
    const int textureWidth = TextureSide(GetWidth());
    const int textureHeight = TextureSide(GetHeight());
    if (GetWidth() == textureWidth && GetHeight() == textureHeight) {
        return true;
    }
    return Rescale(textureWidth, textureHeight, FilterBilinear);
}

}  // namespace ondrel
