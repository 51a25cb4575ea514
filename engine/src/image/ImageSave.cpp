#include "ondrel/Image.h"

#include "image/ImageFormats.h"
#include "platform/FastAlloc.h"

#include <cstring>

namespace ondrel {
namespace {

// A plain bitmap (8 bits per sample at most) holding the picture: 16-bit samples keep their high byte, other
// sample types are scaled into range.
Image::BitmapPtr Standard(FIBITMAP* bitmap) {
    switch (FreeImage_GetImageType(bitmap)) {
    case FIT_RGB16:
        return Image::BitmapPtr(FreeImage_ConvertTo24Bits(bitmap));
    case FIT_RGBA16:
        return Image::BitmapPtr(FreeImage_ConvertTo32Bits(bitmap));
    case FIT_UINT16:
        return Image::BitmapPtr(FreeImage_ConvertTo8Bits(bitmap));
    default:
        return Image::BitmapPtr(FreeImage_ConvertToStandardType(bitmap, TRUE));
    }
}

// Whether the writer of `format` takes the bitmap as it is. Only BMP stores packed 16-bit pixels, and only
// with the 565 or 555 masks (a bitmap made from raw pixels has none); other writers would read them as
// something else.
bool WriterTakes(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    const unsigned bits = FreeImage_GetBPP(bitmap);
    if (!FreeImage_FIFSupportsExportType(format, type)) {
        return false;
    }
    if (type != FIT_BITMAP) {
        return true;
    }
    if (bits == 16) {
        const unsigned red = FreeImage_GetRedMask(bitmap);
        return format == FIF_BMP && (red == FI16_565_RED_MASK || red == FI16_555_RED_MASK);
    }
    // JPEG keeps 8 bits only as grey levels.
    if (format == FIF_JPEG && bits == 8 && FreeImage_GetColorType(bitmap) != FIC_MINISBLACK) {
        return false;
    }
    return FreeImage_FIFSupportsExportBPP(format, static_cast<int>(bits)) != FALSE;
}

// A copy at a depth the writer takes: 16-bit samples reduced to 8 bits, then 32 bits for a transparent
// picture when the writer takes them, else 24. Null when it takes none of these.
Image::BitmapPtr ConvertForWriter(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap) {
    Image::BitmapPtr standard;
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP) {
        standard = Standard(bitmap);
        if (!standard || WriterTakes(format, standard.get())) {
            return standard;
        }
        bitmap = standard.get();
    }
    const bool transparent = FreeImage_IsTransparent(bitmap) != FALSE;
    for (const unsigned bits : {transparent ? 32u : 24u, transparent ? 24u : 32u}) {
        Image::BitmapPtr copy(bits == 32 ? FreeImage_ConvertTo32Bits(bitmap) : FreeImage_ConvertTo24Bits(bitmap));
        if (copy && WriterTakes(format, copy.get())) {
            return copy;
        }
    }
    return nullptr;
}

}  // namespace

bool Image::SaveMemory(unsigned char** data, unsigned long* length, ImageType type) const {
    if (data == nullptr || length == nullptr) {
        return false;
    }
    *data = nullptr;
    *length = 0;
    const FREE_IMAGE_FORMAT format = image::ToFreeImageFormat(type);
    if (!bitmap_ || format == FIF_UNKNOWN || format == image::QtcFormat()) {
        return false;
    }
    // A writer handed a bitmap it cannot take reads past its rows or writes a file that is not the picture.
    BitmapPtr converted;
    FIBITMAP* written = bitmap_.get();
    if (!WriterTakes(format, written)) {
        converted = ConvertForWriter(format, written);
        if (!converted) {
            return false;
        }
        written = converted.get();
    }
    FIMEMORY* stream = FreeImage_OpenMemory();
    if (stream == nullptr) {
        return false;
    }
    BYTE* bytes = nullptr;
    DWORD size = 0;
    if (FreeImage_SaveToMemory(format, written, stream, 0) && FreeImage_AcquireMemory(stream, &bytes, &size) &&
        size > 0) {
        *data = static_cast<unsigned char*>(fast_malloc(size));
        if (*data != nullptr) {
            std::memcpy(*data, bytes, size);
            *length = size;
        }
    }
    FreeImage_CloseMemory(stream);
    return *length > 0;
}

}  // namespace ondrel
