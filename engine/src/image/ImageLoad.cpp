/*
 * Fills an Image from a file, encoded bytes or raw pixels. The format is settled first, and an
 * unknown one returns before Clear(), so the image is left untouched; decoding and upload failures
 * come after Clear(). Ordinary formats are decoded into bitmap_ on the calling thread. A QTC1
 * picture becomes a texture instead: at once on the UI thread, otherwise its path or bytes wait in
 * pending_ until GetTexture runs there.
 */
#include "ondrel/Image.h"

#include "image/BitmapRows.h"
#include "image/ImageFormats.h"
#include "image/ImageEnvironment.h"

#include <cstring>

namespace ondrel {

using image::Diagnose;
using image::OnUiThread;

bool Image::LoadFile(const Bstrlib::BString& path) {
    FREE_IMAGE_FORMAT format =
        image::FormatFromExtension(Bstrlib::View(path));
    std::optional<std::vector<std::uint8_t>> bytes;
    // The extension decides when it names an engine format; only otherwise is the content
    // inspected. Bytes read for that are kept, so the decoding below does not read the file twice.
    if (format == FIF_UNKNOWN) {
        bytes = image::ReadFile(path);
        if (!bytes) {
            return false;
        }
        format = image::FormatFromContent(bytes->data(), bytes->size());
        if (format == FIF_UNKNOWN) {
            return false;
        }
    }
    Clear();
    if (format != image::QtcFormat()) {
        // The wrong thread is only reported here; decoding needs no GL and goes on.
        if (!OnUiThread()) {
            Diagnose(u"[Parvel][Error] LoadFile(Image) is in difference thread\n");
        }
        if (!bytes) {
            bytes = image::ReadFile(path);
        }
        if (!bytes) {
            return false;
        }
        bitmap_ = image::Decode(format, bytes->data(), bytes->size());
        if (!bitmap_) {
            return false;
        }
        writable_ = true;
        return true;
    }
    // Without the UI thread only the path is kept, and GetTexture reads the file later. True
    // therefore means the load was accepted, not that the file holds a valid picture.
    if (!OnUiThread()) {
        Diagnose(u"[Parvel] Load texture in difference thread\n");
        compressed_ = true;
        pending_ = path;
        writable_ = false;
        return true;
    }
    if (!(bytes ? UploadQtc(bytes->data(), bytes->size()) : UploadQtcFile(path))) {
        return false;
    }
    compressed_ = true;
    writable_ = false;
    return true;
}

bool Image::LoadMemory(const unsigned char* data, unsigned long length) {
    if (data == nullptr || length == 0) {
        return false;
    }
    const FREE_IMAGE_FORMAT format = image::FormatFromContent(data, length);
    if (format == FIF_UNKNOWN) {
        return false;
    }
    Clear();
    if (format == image::QtcFormat()) {
        compressed_ = true;
        writable_ = false;
        if (!OnUiThread()) {
            Diagnose(u"[Parvel] Load texture in difference thread\n");
            // The upload happens in a later GetTexture call, when the caller's buffer may be gone,
            // so the bytes are copied.
            pending_ = std::vector<std::uint8_t>(data, data + length);
            return true;
        }
        return UploadQtc(data, length);
    }
    if (!OnUiThread()) {
        Diagnose(u"[Parvel][Error] LoadMemor(Image) is in difference thread\n");
    }
    bitmap_ = image::Decode(format, data, length);
    writable_ = true;
    return bitmap_ != nullptr;
}

bool Image::LoadMemoryReduced(const unsigned char* data, unsigned long length, int shortSide, int& fullWidth,
                              int& fullHeight) {
    if (data == nullptr || length == 0 || shortSide < 0) {
        return false;
    }
    const FREE_IMAGE_FORMAT format = image::FormatFromContent(data, length);
    // QTC1 has no bitmap that could be decoded reduced, so it is refused before the old content is
    // cleared.
    if (format == FIF_UNKNOWN || format == image::QtcFormat()) {
        return false;
    }
    Clear();
    bitmap_ = image::DecodeReduced(format, data, length, static_cast<std::uint32_t>(shortSide), fullWidth,
                                   fullHeight);
    writable_ = true;
    return bitmap_ != nullptr;
}

bool Image::LoadMemory(const unsigned char* pixels, int width, int height, int bpp) {
    if (pixels == nullptr || width <= 0 || height <= 0 || !image::IsBitmapDepth(static_cast<unsigned>(bpp))) {
        return false;
    }
    Clear();
    BitmapPtr bitmap(FreeImage_Allocate(width, height, bpp));
    if (!bitmap) {
        return false;
    }
    const auto rowBytes =
        static_cast<std::size_t>(image::BitmapRowBytes(static_cast<std::uint64_t>(width), static_cast<unsigned>(bpp)));
    // The caller must supply height * rowBytes readable bytes. FreeImage counts scan lines from
    // the bottom, so the first source row becomes the lowest row of the picture.
    for (int row = 0; row < height; ++row) {
        std::memcpy(FreeImage_GetScanLine(bitmap.get(), row), pixels + rowBytes * static_cast<std::size_t>(row),
                    rowBytes);
    }
    bitmap_ = std::move(bitmap);
    writable_ = true;
    return true;
}

}  // namespace ondrel
