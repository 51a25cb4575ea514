// The demo's video-thumbnail backend: the picture "<video>.thumb.png" beside the video stands for its frame.

#include "platform/Files.h"
#include "platform/VideoThumbnail.h"

#include <FreeImage.h>

#include <cstring>
#include <memory>

namespace platform::video_thumbnail_simulation {
namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
struct MemoryDeleter {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Reads the picture whole, decodes it and returns 32-bit rows, top row first. The requested width
// and height are ignored, so the bitmap has the picture's own size. An unreadable, empty or
// undecodable file gives no thumbnail.
class ThumbnailFileSource final : public VideoThumbnailSource {
public:
    std::optional<VideoThumbnailBitmap> GetThumbnail(std::u16string_view videoPath, int, int) override {
        auto bytes = ReadWholeFile(std::u16string(videoPath) + u".thumb.png");
        if (!bytes || bytes.value().empty()) return std::nullopt;
        // The stream reads straight from bytes without copying them, so bytes must outlive it;
        // being declared first, it is destroyed last.
        const std::unique_ptr<FIMEMORY, MemoryDeleter> memory(
            FreeImage_OpenMemory(bytes.value().data(), static_cast<DWORD>(bytes.value().size())));
        // The type is judged by the contents, whatever the file's extension says.
        if (!memory || FreeImage_GetFileTypeFromMemory(memory.get(), 0) != FIF_PNG) return std::nullopt;
        const BitmapPtr decoded(FreeImage_LoadFromMemory(FIF_PNG, memory.get(), PNG_DEFAULT));
        if (!decoded) return std::nullopt;
        // The conversion makes a second bitmap, so both are owned and unloaded separately.
        const BitmapPtr pixels(FreeImage_ConvertTo32Bits(decoded.get()));
        if (!pixels) return std::nullopt;
        VideoThumbnailBitmap bitmap;
        bitmap.width = static_cast<int>(FreeImage_GetWidth(pixels.get()));
        bitmap.height = static_cast<int>(FreeImage_GetHeight(pixels.get()));
        bitmap.bitsPerPixel = 32;
        // Rows of four-byte pixels need no padding: a width of 3 gives a stride of 12.
        bitmap.stride = bitmap.width * 4;
        bitmap.bits.resize(static_cast<std::size_t>(bitmap.stride) * static_cast<std::size_t>(bitmap.height));
        // The library keeps the bottom row first.
        for (int row = 0; row < bitmap.height; ++row) {
            std::memcpy(&bitmap.bits[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.stride)],
                        FreeImage_GetScanLine(pixels.get(), bitmap.height - 1 - row),
                        static_cast<std::size_t>(bitmap.stride));
        }
        return bitmap;
    }
};

}  // namespace

std::unique_ptr<VideoThumbnailSource> CreateThumbnailFileSource() { return std::make_unique<ThumbnailFileSource>(); }

}  // namespace platform::video_thumbnail_simulation
