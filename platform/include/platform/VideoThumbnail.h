#pragma once
// The platform's video-thumbnail component: a picture of a video file, asked for at a size. The device's
// component decodes a frame; here a source is chosen by the process: a test installs its own factory (say a
// RecordingVideoThumbnailSource), and by default the demo's backend answers with the picture stored beside
// the video as "<video>.thumb.png" (the device path of the video with ".thumb.png" appended).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A thumbnail's pixels: rows top first, `stride` bytes apart; 16 bits per pixel are 5-6-5 (red high), 32 bits
// are blue, green, red and an unused byte.
struct VideoThumbnailBitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    int stride = 0;
    std::vector<std::uint8_t> bits;
};

class VideoThumbnailSource {
public:
    virtual ~VideoThumbnailSource() = default;
    // A picture of the video for the requested size (the source may answer another size); nullopt when none.
    virtual std::optional<VideoThumbnailBitmap> GetThumbnail(std::u16string_view videoPath, int width,
                                                             int height) = 0;
};

// Makes a source; null when the component cannot be created.
using VideoThumbnailFactory = std::function<std::unique_ptr<VideoThumbnailSource>()>;

// A new source from the installed factory, else the demo's file backend.
std::unique_ptr<VideoThumbnailSource> CreateVideoThumbnailSource();

namespace video_thumbnail_simulation {

// Installs the factory that CreateVideoThumbnailSource uses (an empty one restores the file backend); returns
// the previous one.
VideoThumbnailFactory InstallFactory(VideoThumbnailFactory factory);

// The backend of the demo: "<video>.thumb.png" decoded, whatever size was asked.
std::unique_ptr<VideoThumbnailSource> CreateThumbnailFileSource();

// A source for tests: answers every request with the picture it was given (nullopt: none) and records each
// request. Thread-safe.
class RecordingVideoThumbnailSource final : public VideoThumbnailSource {
public:
    struct Request {
        std::u16string path;
        int width;
        int height;
        bool operator==(const Request& other) const {
            return path == other.path && width == other.width && height == other.height;
        }
    };

    explicit RecordingVideoThumbnailSource(std::optional<VideoThumbnailBitmap> answer) : answer_(std::move(answer)) {}

    std::optional<VideoThumbnailBitmap> GetThumbnail(std::u16string_view videoPath, int width, int height) override;
    std::vector<Request> Requests() const;

private:
    const std::optional<VideoThumbnailBitmap> answer_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

}  // namespace video_thumbnail_simulation

}  // namespace platform
