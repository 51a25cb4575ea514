#include "ThumbnailRendering.h"

#include <cstring>
#include <memory>
#include <utility>

namespace Parvel::Services::CameraAlbum {
namespace {

using Bitmap = std::unique_ptr<FIBITMAP, FreeImageUnload>;

bool IsTrueColour(FIBITMAP* bitmap) {
    const unsigned depth = FreeImage_GetBPP(bitmap);
    return FreeImage_GetImageType(bitmap) == FIT_BITMAP && (depth == 24 || depth == 32);
}

Bitmap Stretched(FIBITMAP* picture, const Cut& cut, int scaledWidth, int scaledHeight) {
    return Bitmap(FreeImage_RescaleRect(picture, scaledWidth, scaledHeight, cut.left, cut.top, cut.left + cut.width,
                                        cut.top + cut.height, FILTER_BILINEAR, FI_RESCALE_OMIT_METADATA));
}

// Samples of 16 bits keep their high byte, as the engine shows such pictures (grey ones too: scaling them to
// their own range would change the picture's contrast). The rows of the cut are narrowed where they lie, each
// pixel's bytes written over its own or an earlier pixel's, so no copy of a large picture is made: RGB becomes
// 24-bit, RGBA 32-bit, grey 8-bit grey, which the stretch reads as it would their widened 24-bit colours. The
// result views the picture's memory; the picture's pixels are no longer what they were.
Bitmap NarrowedInPlace(FIBITMAP* picture, const Cut& cut) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(picture);
    const unsigned samples = type == FIT_RGBA16 ? 4 : type == FIT_RGB16 ? 3 : 1;
    const int height = static_cast<int>(FreeImage_GetHeight(picture));
    const unsigned columns = static_cast<unsigned>(cut.left + cut.width);
    for (int row = cut.top; row < cut.top + cut.height; ++row) {
        BYTE* line = FreeImage_GetScanLine(picture, height - 1 - row);  // the library keeps the bottom row first
        for (unsigned x = 0; x < columns; ++x) {
            const auto* wide = reinterpret_cast<const std::uint16_t*>(line) + x * samples;
            BYTE narrow[4];
            if (samples == 1) {
                narrow[0] = static_cast<BYTE>(wide[0] >> 8);
            } else {
                narrow[FI_RGBA_RED] = static_cast<BYTE>(wide[0] >> 8);
                narrow[FI_RGBA_GREEN] = static_cast<BYTE>(wide[1] >> 8);
                narrow[FI_RGBA_BLUE] = static_cast<BYTE>(wide[2] >> 8);
                if (samples == 4) narrow[FI_RGBA_ALPHA] = static_cast<BYTE>(wide[3] >> 8);
            }
            std::memcpy(line + x * samples, narrow, samples);
        }
    }
    Bitmap view(FreeImage_ConvertFromRawBitsEx(FALSE, FreeImage_GetBits(picture), FIT_BITMAP,
                                               static_cast<int>(FreeImage_GetWidth(picture)), height,
                                               static_cast<int>(FreeImage_GetPitch(picture)), samples * 8,
                                               FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (view && samples == 1) {
        RGBQUAD* palette = FreeImage_GetPalette(view.get());
        for (unsigned level = 0; level < 256; ++level) {
            palette[level].rgbRed = palette[level].rgbGreen = palette[level].rgbBlue = static_cast<BYTE>(level);
            palette[level].rgbReserved = 0;
        }
    }
    return view;
}

// Pictures of other pixels, stretched in at most a small copy of their cut beside them.
Bitmap ScaledFromOtherPixels(FIBITMAP* source, const Cut& cut, int scaledWidth, int scaledHeight) {
    switch (FreeImage_GetImageType(source)) {
    case FIT_RGB16:
    case FIT_RGBA16:
    case FIT_UINT16: {
        const Bitmap narrowed = NarrowedInPlace(source, cut);
        return narrowed ? Stretched(narrowed.get(), cut, scaledWidth, scaledHeight) : nullptr;
    }
    case FIT_BITMAP: break;
    default: return nullptr;  // the image decoder gives no other sample types
    }
    switch (FreeImage_GetBPP(source)) {
    case 8:
        // Palettes and grey levels are looked up as the stretch reads them.
        return Stretched(source, cut, scaledWidth, scaledHeight);
    case 16: {
        // Packed colours are widened to 24 bits as the library widens them (the stretch reading them itself
        // rounds otherwise): the cut alone, read through a view of the picture.
        const Bitmap view(
            FreeImage_CreateView(source, static_cast<unsigned>(cut.left), static_cast<unsigned>(cut.top),
                                 static_cast<unsigned>(cut.left + cut.width), static_cast<unsigned>(cut.top + cut.height)));
        const Bitmap widened(view ? FreeImage_ConvertTo24Bits(view.get()) : nullptr);
        return widened ? Bitmap(FreeImage_Rescale(widened.get(), scaledWidth, scaledHeight, FILTER_BILINEAR)) : nullptr;
    }
    default: {
        // Pixels of 1 or 4 bits: the stretch misreads a cut that does not start on a byte, so the cut (at most
        // half a byte a pixel) is copied out first.
        const Bitmap cutOut(
            FreeImage_Copy(source, cut.left, cut.top, cut.left + cut.width, cut.top + cut.height));
        return cutOut ? Bitmap(FreeImage_Rescale(cutOut.get(), scaledWidth, scaledHeight, FILTER_BILINEAR)) : nullptr;
    }
    }
}

}  // namespace

std::optional<std::vector<std::uint16_t>> RenderThumbnail(FIBITMAP* source, const Cut& cut, int clockwiseAngle,
                                                          int outputWidth, int outputHeight) {
    const bool sideways = clockwiseAngle == 90 || clockwiseAngle == 270;
    const int scaledWidth = sideways ? outputHeight : outputWidth;
    const int scaledHeight = sideways ? outputWidth : outputHeight;
    // Whole colours are stretched straight from the cut: no copy of a large picture is made.
    Bitmap scaled = IsTrueColour(source) ? Stretched(source, cut, scaledWidth, scaledHeight)
                                         : ScaledFromOtherPixels(source, cut, scaledWidth, scaledHeight);
    if (!scaled) return std::nullopt;
    if (clockwiseAngle != 0) {
        // The library turns counter-clockwise for positive angles.
        Bitmap turned(FreeImage_Rotate(scaled.get(), 360.0 - clockwiseAngle, nullptr));
        if (!turned) return std::nullopt;
        scaled = std::move(turned);
    }
    const Bitmap packed(FreeImage_ConvertTo16Bits565(scaled.get()));
    if (!packed || static_cast<int>(FreeImage_GetWidth(packed.get())) != outputWidth ||
        static_cast<int>(FreeImage_GetHeight(packed.get())) != outputHeight) {
        return std::nullopt;
    }
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(outputWidth) * static_cast<std::size_t>(outputHeight));
    // The library keeps the bottom row first.
    for (int row = 0; row < outputHeight; ++row) {
        std::memcpy(&pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(outputWidth)],
                    FreeImage_GetScanLine(packed.get(), outputHeight - 1 - row),
                    static_cast<std::size_t>(outputWidth) * 2);
    }
    return pixels;
}

}  // namespace Parvel::Services::CameraAlbum
