// The thumbnail of a picture file: one decode through the engine's image decoder (which checks every file
// before the image library sees it), reduced for a picture shown small, so that camera photographs of up to
// 50 megapixels decode in bounded memory; the EXIF orientation read from the JPEG's own segments; then the cut,
// stretch, turn and white frame.

#include "AlbumLog.h"
#include "ExifOrientation.h"
#include "OrvoAlbumModule.h"
#include "ThumbnailPlan.h"
#include "ThumbnailRendering.h"

#include "ondrel/Image.h"
#include "platform/Files.h"

#include <boost/intrusive_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Parvel::Services::CameraAlbum {
namespace {

constexpr std::uint16_t kWhite = 0xFFFF;
constexpr int kUnknownFormat = -1;
// The shortest side a picture is decoded with (when it has one as long): twice the thumbnail's, so that the cut,
// which keeps at least three quarters of it, still shrinks into the thumbnail.
constexpr int kDecodedShortSide = 512;

struct CloseMemory {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};

// The library's format of the bytes, FIF_UNKNOWN when it knows none.
FREE_IMAGE_FORMAT FormatOf(std::vector<std::uint8_t>& bytes) {
    const std::unique_ptr<FIMEMORY, CloseMemory> memory(
        FreeImage_OpenMemory(bytes.data(), static_cast<unsigned>(bytes.size())));
    return memory ? FreeImage_GetFileTypeFromMemory(memory.get(), 0) : FIF_UNKNOWN;
}

// The upright cut as a cut of the picture as stored, which the turn then makes upright.
Cut StoredCut(const ThumbnailPlan& plan, int uprightWidth, int uprightHeight, int clockwiseAngle) {
    switch (clockwiseAngle) {
        case 90: return {plan.top, uprightWidth - plan.left - plan.width, plan.height, plan.width};
        case 180:
            return {uprightWidth - plan.left - plan.width, uprightHeight - plan.top - plan.height, plan.width,
                    plan.height};
        case 270: return {uprightHeight - plan.top - plan.height, plan.left, plan.height, plan.width};
        default: return {plan.left, plan.top, plan.width, plan.height};
    }
}

// A cut of the picture as stored, in the coordinates of its decoded (possibly reduced) bitmap.
Cut InDecoded(const Cut& cut, int storedWidth, int storedHeight, int decodedWidth, int decodedHeight) {
    if (decodedWidth == storedWidth && decodedHeight == storedHeight) return cut;
    const auto scale = [](int at, int decoded, int stored) {
        return static_cast<int>(static_cast<std::int64_t>(at) * decoded / stored);
    };
    Cut scaled;
    scaled.left = scale(cut.left, decodedWidth, storedWidth);
    scaled.top = scale(cut.top, decodedHeight, storedHeight);
    scaled.width = std::max(1, scale(cut.left + cut.width, decodedWidth, storedWidth) - scaled.left);
    scaled.height = std::max(1, scale(cut.top + cut.height, decodedHeight, storedHeight) - scaled.top);
    scaled.width = std::min(scaled.width, decodedWidth - scaled.left);
    scaled.height = std::min(scaled.height, decodedHeight - scaled.top);
    return scaled;
}

void DrawFrame(std::vector<std::uint16_t>& pixels, int width, int height) {
    const auto at = [&](int x, int y) -> std::uint16_t& {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    for (int x = 0; x < width; ++x) at(x, 0) = at(x, height - 1) = kWhite;
    for (int y = 0; y < height; ++y) at(0, y) = at(width - 1, y) = kWhite;
}

}  // namespace

std::optional<BitmapFile> COrvoAlbumModule::MakePictureThumbnail(const Bstrlib::BString& path) {
    m_uPictureWidth = 0;
    m_uPictureHeight = 0;
    const char16_t* text = path.data();
    auto bytes = platform::ReadWholeFile(Bstrlib::View(path));
    const FREE_IMAGE_FORMAT format = bytes ? FormatOf(bytes.value()) : FIF_UNKNOWN;
    if (format == FIF_UNKNOWN) {
        AlbumLog(u"ERROR %s %s %d", text, kAlbumModuleSource, __LINE__);
        AlbumLog(u"ERROR %d %s %d", bytes ? kUnknownFormat : static_cast<int>(bytes.error()), kAlbumModuleSource,
                 __LINE__);
        return std::nullopt;
    }
    const int angle =
        format == FIF_JPEG ? OrientationAngle(ReadExifOrientation(bytes.value().data(), bytes.value().size())) : 0;

    const boost::intrusive_ptr<ondrel::Image> decoder(new ondrel::Image);
    ondrel::Image::BitmapPtr picture;
    int storedWidth = 0;
    int storedHeight = 0;
    if (decoder->LoadMemoryReduced(bytes.value().data(), static_cast<unsigned long>(bytes.value().size()),
                                   kDecodedShortSide, storedWidth, storedHeight)) {
        picture = decoder->TakeBitmap();
    }
    std::vector<std::uint8_t>().swap(bytes.value());  // the encoded picture is not needed any more
    if (!picture) {
        AlbumLog(u"ERROR %s %s %d", text, kAlbumModuleSource, __LINE__);
        return std::nullopt;
    }
    const bool sideways = angle == 90 || angle == 270;
    const int width = sideways ? storedHeight : storedWidth;
    const int height = sideways ? storedWidth : storedHeight;
    m_uPictureWidth = static_cast<std::uint32_t>(width);
    m_uPictureHeight = static_cast<std::uint32_t>(height);
    if (width <= 0 || height <= 0) {
        AlbumLog(u"ERROR %s %s %d", text, kAlbumModuleSource, __LINE__);
        return std::nullopt;
    }

    const ThumbnailPlan plan = PlanPictureThumbnail(width, height);
    if (plan.cutFailed) AlbumLog(u"ERROR %s %s %d", text, kAlbumModuleSource, __LINE__);
    const Cut cut = InDecoded(StoredCut(plan, width, height, angle), storedWidth, storedHeight,
                              static_cast<int>(FreeImage_GetWidth(picture.get())),
                              static_cast<int>(FreeImage_GetHeight(picture.get())));
    std::optional<std::vector<std::uint16_t>> pixels =
        RenderThumbnail(picture.get(), cut, angle, plan.outputWidth, plan.outputHeight);
    if (!pixels) {
        AlbumLog(u"ERROR %s %s %d", text, u"caps/Buffer", __LINE__);
        return std::nullopt;
    }
    DrawFrame(*pixels, plan.outputWidth, plan.outputHeight);
    return WrapAsBitmapFile(*pixels, plan.outputWidth, plan.outputHeight);
}

}  // namespace Parvel::Services::CameraAlbum
