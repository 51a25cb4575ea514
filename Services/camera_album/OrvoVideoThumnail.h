#pragma once
// The video-thumbnail grabber: the platform's video-thumbnail component behind a lock. The component is created
// on the first grab and only then (a failed creation is not retried).

#include "Bstrlib/BString.h"
#include "platform/VideoThumbnail.h"

#include <memory>
#include <mutex>
#include <optional>

namespace Parvel::Services::CameraAlbum {

class COrvoVideoThumnail {
public:
    // A picture of the video at about width x height; nullopt (logged) when there is no component or it gives
    // none. The picture carries its own size.
    std::optional<platform::VideoThumbnailBitmap> GrabThumbnail(const Bstrlib::BString& path, int width,
                                                                int height);

private:
    std::unique_ptr<platform::VideoThumbnailSource> m_pGetThumbnail;
    bool m_bInitialized = false;
    std::mutex m_Lock;
};

}  // namespace Parvel::Services::CameraAlbum
