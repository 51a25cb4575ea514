/*
 * Makes scaled copies of pictures for the encoder and for the engine. The public functions all go
 * through CreateScaledBitmap, which works out the target size with FittedSize, then picks an order
 * of scaling and widening that suits the source depth and the requested pixel format. The source
 * is only read, and each success yields a separate bitmap. CreateEngineImage hands the copy's raw
 * pixels to the engine, while SaveScaledImage passes the copy on to EncodeImageToFile.
 */
#include "Imaging.h"

#include "ondrel/Image.h"

#include <FreeImage.h>

#include <algorithm>

namespace Imaging {
namespace {

struct Size {
    unsigned width;
    unsigned height;
};

// Needs a nonzero width and height, since both are divisors. With the aspect kept, 1024x768 into
// 512x512 gives ratios 0.5 and about 0.67, so the width is the limit and the result is 512x384.
// The limiting side is copied from the box and not computed, so rounding cannot push it off; the
// other side is truncated. Without the aspect or enlarging, 1024x768 into 512x1000 gives 512x768.
Size FittedSize(unsigned width, unsigned height, unsigned maxWidth, unsigned maxHeight, bool keepAspect,
                bool allowEnlarging) {
    if (!keepAspect) {
        if (allowEnlarging) return {maxWidth, maxHeight};
        return {std::min(maxWidth, width), std::min(maxHeight, height)};
    }
    const float sx = static_cast<float>(maxWidth) / static_cast<float>(width);
    const float sy = static_cast<float>(maxHeight) / static_cast<float>(height);
    if (sx >= 1.0f && sy >= 1.0f && !allowEnlarging) return {width, height};
    if (sx < sy) return {maxWidth, static_cast<unsigned>(static_cast<float>(height) * sx)};
    return {static_cast<unsigned>(static_cast<float>(width) * sy), maxHeight};
}

// Standard bitmaps with three 8-bit channels and no alpha, the one case where widening may wait
// until after the scaling.
bool IsPlain24Bit(FIBITMAP* bitmap) {
    return FreeImage_GetImageType(bitmap) == FIT_BITMAP && FreeImage_GetBPP(bitmap) == 24;
}

}  // namespace

HRESULT CreateScaledBitmap(const BitmapPtr& source, unsigned maxWidth, unsigned maxHeight, bool keepAspect,
                           bool allowEnlarging, PixelFormat format, BitmapPtr* scaled) {
    if (scaled == nullptr) return E_FAIL;
    // Cleared before the source is looked at, so a failure leaves null. `scaled` must not be the
    // very pointer passed as `source`, or this would empty the source too.
    scaled->reset();
    if (source == nullptr || source->Get() == nullptr) return E_FAIL;
    const unsigned width = source->GetWidth();
    const unsigned height = source->GetHeight();
    if (width == 0 || height == 0) return E_FAIL;
    // The result can have a side of 0: 2000x1 into 512x512 scales by 0.256 and gives 512x0, which
    // the steps below raise to 512x1.
    Size size = FittedSize(width, height, maxWidth, maxHeight, keepAspect, allowEnlarging);
    // A side of 0 has no bitmap; the thinnest picture keeps one pixel.
    size.width = std::max(size.width, 1u);
    size.height = std::max(size.height, 1u);

    ondrel::Image::BitmapPtr copy;
    if (format == PixelFormat::Argb32 && IsPlain24Bit(source->Get())) {
        // Filtered channel by channel, a 24-bit picture scales to the same colours as its 32-bit form (whose
        // alpha is opaque throughout), so it is scaled first and the smaller result widened: a third less work
        // for a photo fitted into the texture size.
        const ondrel::Image::BitmapPtr fitted(FreeImage_Rescale(
            source->Get(), static_cast<int>(size.width), static_cast<int>(size.height), FILTER_BILINEAR));
        if (!fitted) return E_FAIL;
        copy.reset(FreeImage_ConvertTo32Bits(fitted.get()));
    } else if (format == PixelFormat::Argb32) {
        // Palette pictures and those with alpha come this way: widened first, they are filtered as
        // full colour and alpha values.
        ondrel::Image::BitmapPtr wide(FreeImage_ConvertTo32Bits(source->Get()));
        if (!wide) return E_FAIL;
        copy.reset(FreeImage_Rescale(wide.get(), static_cast<int>(size.width), static_cast<int>(size.height),
                                     FILTER_BILINEAR));
    } else {
        // No depth is requested here; for a picture that is to be saved, ConvertForWriter settles
        // it later.
        copy.reset(FreeImage_Rescale(source->Get(), static_cast<int>(size.width), static_cast<int>(size.height),
                                     FILTER_BILINEAR));
    }
    if (!copy) return E_FAIL;
    *scaled = std::make_shared<const Bitmap>(std::move(copy));
    return platform::S_OK;
}

HRESULT CreateScaledImage(const BitmapPtr& source, unsigned maxWidth, unsigned maxHeight, bool keepAspect,
                          bool allowEnlarging, BitmapPtr* scaled) {
    return CreateScaledBitmap(source, maxWidth, maxHeight, keepAspect, allowEnlarging, PixelFormat::Any, scaled);
}

HRESULT CreateEngineImage(const BitmapPtr& source, ondrel::Image& target) {
    BitmapPtr scaled;
    const HRESULT result = CreateScaledBitmap(source, 512, 512, true, false, PixelFormat::Argb32, &scaled);
    if (result < 0) return result;
    // The image library keeps rows bottom first, as the engine takes raw pixels, so no flip is needed.
    const int width = static_cast<int>(scaled->GetWidth());
    const int height = static_cast<int>(scaled->GetHeight());
    // Rows of 32-bit pixels need no padding to FreeImage's 4-byte alignment, so the buffer is one
    // unbroken run of width x height pixels. `scaled` keeps it alive during the call.
    if (!target.LoadMemory(FreeImage_GetBits(scaled->Get()), width, height, 32)) return E_FAIL;
    return platform::S_OK;
}

// The MIME type is looked up only after scaling, so an unknown one costs a full scaling before it
// fails.
HRESULT SaveScaledImage(const BitmapPtr& source, const Bstrlib::BString& path, std::u16string_view mimeType,
                        unsigned width, unsigned height, bool keepAspect, bool allowEnlarging, long quality) {
    BitmapPtr scaled;
    const HRESULT result = CreateScaledImage(source, width, height, keepAspect, allowEnlarging, &scaled);
    if (result < 0) return result;
    return EncodeImageToFile(path, mimeType, scaled, quality);
}

}  // namespace Imaging
