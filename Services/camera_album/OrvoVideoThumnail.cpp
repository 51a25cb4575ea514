/*
 * Fetches a video's picture from the platform component, creating that component on the first call
 * and reusing it afterwards. Every outcome is logged, and callers see a failure only as nullopt.
 */
#include "OrvoVideoThumnail.h"

#include "AlbumLog.h"

namespace Parvel::Services::CameraAlbum {
namespace {

constexpr const char16_t* kVideoThumbnailerSource = u"OrvoVideoThumnail";
// These two values go only to the log line below.
constexpr unsigned kSucceeded = 0;
constexpr unsigned kFailed = 0x80004005u;

}  // namespace

std::optional<platform::VideoThumbnailBitmap> COrvoVideoThumnail::GrabThumbnail(const Bstrlib::BString& path,
                                                                                int width, int height) {
    const char16_t* text = path.data();
    AlbumLog(u"%s(%s)", u"COrvoVideoThumnail::GrabThumbnail", text);
    // Held through creation and the grab itself, so concurrent callers share one component and
    // take turns using it.
    const std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_bInitialized) {
        AlbumLog(u"Init CLSID_GetThumbnail.");
        // Set before the creation, so a null result is remembered and later calls go straight to
        // the error below.
        m_bInitialized = true;
        m_pGetThumbnail = platform::CreateVideoThumbnailSource();
    }
    if (!m_pGetThumbnail) {
        AlbumLog(u"ERROR %s %s %d", text, kVideoThumbnailerSource, __LINE__);
        return std::nullopt;
    }
    std::optional<platform::VideoThumbnailBitmap> bitmap = m_pGetThumbnail->GetThumbnail(Bstrlib::View(path), width, height);
    // The component's handle is stood for by 1 when it gave a picture.
    AlbumLog(u"IGetThumbnail::get_Thumbnail  HRESULT = %u  hBitmap = %u", bitmap ? kSucceeded : kFailed,
             bitmap ? 1u : 0u);
    if (!bitmap) AlbumLog(u"ERROR %s %s %d", text, kVideoThumbnailerSource, __LINE__);
    return bitmap;
}

}  // namespace Parvel::Services::CameraAlbum
