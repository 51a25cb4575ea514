// The thumbnail of a video: the video-thumbnail component's picture stretched to 256 x 256, without a frame.

#include "AlbumLog.h"
#include "OrvoAlbumModule.h"
#include "ThumbnailRendering.h"

#include "platform/Errors.h"

#include <memory>

namespace Parvel::Services::CameraAlbum {
namespace {

constexpr int kSide = 256;

// Whether the picture's description holds together: a depth the thumbnails read, rows that hold a row of
// pixels, and bits for every row.
bool IsWellFormed(const platform::VideoThumbnailBitmap& bitmap) {
    if (bitmap.bitsPerPixel != 16 && bitmap.bitsPerPixel != 32) return false;
    // Signs are tested before the casts below, where a negative value would become a huge unsigned
    // one. Zero sizes pass here; the caller turns them away after recording them.
    if (bitmap.width < 0 || bitmap.height < 0 || bitmap.stride < 0) return false;
    // The products are taken in 64 bits so that large sizes cannot wrap and pass the test. At 16
    // bits, a width of 100 needs a stride of at least 200 bytes.
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(bitmap.width) * (bitmap.bitsPerPixel / 8);
    return static_cast<std::uint64_t>(bitmap.stride) >= rowBytes &&
           static_cast<std::uint64_t>(bitmap.stride) * static_cast<std::uint64_t>(bitmap.height) <= bitmap.bits.size();
}

}  // namespace

std::optional<BitmapFile> COrvoAlbumModule::MakeVideoThumbnail(const Bstrlib::BString& path) {
    // Cleared first, so a call that fails early does not leave the size of an earlier picture
    // behind.
    m_uPictureWidth = 0;
    m_uPictureHeight = 0;
    const char16_t* text = path.data();
    std::optional<platform::VideoThumbnailBitmap> bitmap = m_VideoThumbnail.GrabThumbnail(path, kSide, kSide);
    if (!bitmap) {
        AlbumLog(u"ERROR %s %s %d", text, kAlbumModuleSource, __LINE__);
        return std::nullopt;
    }
    if (!IsWellFormed(*bitmap)) {
        AlbumLog(u"ERROR %d %s %d", static_cast<int>(platform::ERROR_INVALID_PARAMETER), kAlbumModuleSource, __LINE__);
        return std::nullopt;
    }
    AlbumLog(u"%s %d %d %d", text, bitmap->bitsPerPixel, bitmap->width, bitmap->height);
    m_uPictureWidth = static_cast<std::uint32_t>(bitmap->width);
    m_uPictureHeight = static_cast<std::uint32_t>(bitmap->height);
    if (bitmap->width == 0 || bitmap->height == 0) {
        AlbumLog(u"ERROR %s %s %d", text, kAlbumModuleSource, __LINE__);
        return std::nullopt;
    }
    const bool packed = bitmap->bitsPerPixel == 16;
    // The masks make 16-bit pixels read as 5-6-5 rather than 5-5-5. The final TRUE says the rows
    // come top first, while the library keeps them bottom first. The bits are copied into a bitmap
    // that the pointer unloads on every return.
    const std::unique_ptr<FIBITMAP, FreeImageUnload> picture(FreeImage_ConvertFromRawBits(
        bitmap->bits.data(), bitmap->width, bitmap->height, bitmap->stride,
        static_cast<unsigned>(bitmap->bitsPerPixel), packed ? FI16_565_RED_MASK : FI_RGBA_RED_MASK,
        packed ? FI16_565_GREEN_MASK : FI_RGBA_GREEN_MASK, packed ? FI16_565_BLUE_MASK : FI_RGBA_BLUE_MASK, TRUE));
    if (!picture) {
        AlbumLog(u"ERROR %s %s %d", text, u"caps/Session", __LINE__);
        return std::nullopt;
    }
    // The cut is the whole picture and nothing is turned, so the proportions are not kept: 320 x
    // 240 is squeezed in width and stretched in height to 256 x 256.
    const std::optional<std::vector<std::uint16_t>> pixels =
        RenderThumbnail(picture.get(), Cut{0, 0, bitmap->width, bitmap->height}, 0, kSide, kSide);
    if (!pixels) {
        AlbumLog(u"ERROR %s %s %d", text, u"caps/Buffer", __LINE__);
        return std::nullopt;
    }
    return WrapAsBitmapFile(*pixels, kSide, kSide);
}

}  // namespace Parvel::Services::CameraAlbum
