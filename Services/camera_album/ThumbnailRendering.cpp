#include "ThumbnailRendering.h"

#include <cstring>
#include <memory>
#include <utility>

namespace Parvel::Services::CameraAlbum {
namespace {

struct Unload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, Unload>;

bool IsTrueColour(FIBITMAP* bitmap) {
    const unsigned depth = FreeImage_GetBPP(bitmap);
    return FreeImage_GetImageType(bitmap) == FIT_BITMAP && (depth == 24 || depth == 32);
}

// A plain bitmap (at most 8 bits a sample) of a picture of another sample type, as the engine shows it:
// 16-bit samples keep their high byte (grey ones too: scaling them to their own range would change the
// picture's contrast), other types are scaled into range.
Bitmap Standard(FIBITMAP* picture) {
    switch (FreeImage_GetImageType(picture)) {
    case FIT_RGB16:
        return Bitmap(FreeImage_ConvertTo24Bits(picture));
    case FIT_RGBA16:
        return Bitmap(FreeImage_ConvertTo32Bits(picture));
    case FIT_UINT16:
        return Bitmap(FreeImage_ConvertTo8Bits(picture));
    default:
        return Bitmap(FreeImage_ConvertToStandardType(picture, TRUE));
    }
}

// Pictures of other pixels (palettes, grey, 16-bit samples): the cut is copied and widened to whole colours,
// which bilinear filtering needs, then stretched.
Bitmap ScaledFromOtherPixels(FIBITMAP* source, const Cut& cut, int scaledWidth, int scaledHeight) {
    const bool wholePicture = cut.left == 0 && cut.top == 0 &&
                              cut.width == static_cast<int>(FreeImage_GetWidth(source)) &&
                              cut.height == static_cast<int>(FreeImage_GetHeight(source));
    Bitmap cutOut;
    FIBITMAP* picture = source;
    if (!wholePicture) {
        cutOut.reset(FreeImage_Copy(source, cut.left, cut.top, cut.left + cut.width, cut.top + cut.height));
        if (!cutOut) return nullptr;
        picture = cutOut.get();
    }
    // Bilinear filtering needs whole colours: palettes, 16-bit and other pixel types are widened first. The
    // 24-bit conversion knows plain bitmaps only (and 16 bits a channel), so other sample types, such as
    // 16-bit grey, become plain bitmaps before.
    Bitmap standard;
    if (FreeImage_GetImageType(picture) != FIT_BITMAP) {
        standard = Standard(picture);
        if (!standard) return nullptr;
        picture = standard.get();
    }
    Bitmap widened;
    if (!IsTrueColour(picture)) {
        widened.reset(FreeImage_ConvertTo24Bits(picture));
        if (!widened) return nullptr;
        picture = widened.get();
    }
    return Bitmap(FreeImage_Rescale(picture, scaledWidth, scaledHeight, FILTER_BILINEAR));
}

}  // namespace

std::optional<std::vector<std::uint16_t>> RenderThumbnail(FIBITMAP* source, const Cut& cut, int clockwiseAngle,
                                                          int outputWidth, int outputHeight) {
    const bool sideways = clockwiseAngle == 90 || clockwiseAngle == 270;
    const int scaledWidth = sideways ? outputHeight : outputWidth;
    const int scaledHeight = sideways ? outputWidth : outputHeight;
    Bitmap scaled;
    if (IsTrueColour(source)) {
        // Whole colours are stretched straight from the cut: no copy of a large picture is made.
        scaled.reset(FreeImage_RescaleRect(source, scaledWidth, scaledHeight, cut.left, cut.top, cut.left + cut.width,
                                           cut.top + cut.height, FILTER_BILINEAR, FI_RESCALE_OMIT_METADATA));
    } else {
        scaled = ScaledFromOtherPixels(source, cut, scaledWidth, scaledHeight);
    }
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
