/*
 * Decides where video thumbnails come from: an installed factory if there is one, otherwise the
 * source that reads picture files. The recording source gives one fixed answer and notes each
 * request under its own lock.
 */
#include "platform/VideoThumbnail.h"

#include <utility>

namespace platform {
namespace {

std::mutex factoryMutex;
VideoThumbnailFactory installedFactory;

}  // namespace

std::unique_ptr<VideoThumbnailSource> CreateVideoThumbnailSource() {
    VideoThumbnailFactory factory;
    {
        // The factory is copied under the lock but called outside it; a factory that itself calls
        // InstallFactory would otherwise lock the mutex twice.
        const std::lock_guard<std::mutex> lock(factoryMutex);
        factory = installedFactory;
    }
    return factory ? factory() : video_thumbnail_simulation::CreateThumbnailFileSource();
}

namespace video_thumbnail_simulation {

// Returns the previous factory so that the caller can put it back; installing an empty one brings
// back the file source.
VideoThumbnailFactory InstallFactory(VideoThumbnailFactory factory) {
    const std::lock_guard<std::mutex> lock(factoryMutex);
    return std::exchange(installedFactory, std::move(factory));
}

std::optional<VideoThumbnailBitmap> RecordingVideoThumbnailSource::GetThumbnail(std::u16string_view videoPath,
                                                                                int width, int height) {
    const std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back({std::u16string(videoPath), width, height});
    return answer_;
}

std::vector<RecordingVideoThumbnailSource::Request> RecordingVideoThumbnailSource::Requests() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

}  // namespace video_thumbnail_simulation

}  // namespace platform
