#pragma once
// The album module: the media list that the indexer writes (read into at most 99 items), the slideshow flag,
// and the thumbnails of the list's pictures and videos as in-memory BMP files (16-bit 5-6-5) for the engine's
// Image::LoadMemory.
//
// The list file is shared with the indexer program under the named mutex "CAMERA_ALBUM_MUTEX", held from
// before the file is opened until its last line is read. Reloads and thumbnails run on the UI thread; the
// module's lock makes a reload exclusive within the process.

#include "MediaItem.h"
#include "OrvoVideoThumnail.h"

#include "Bstrlib/BString.h"
#include "platform/Handles.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace Parvel::Services::CameraAlbum {

inline constexpr const char16_t* kMediaListPath = u"\\Application Data\\Orvo\\Orvo ALBUM\\PT_MediaList.db";
inline constexpr const char16_t* kMediaListMutexName = u"CAMERA_ALBUM_MUTEX";

// An in-memory BMP file.
using BitmapFile = std::vector<std::uint8_t>;

class COrvoAlbumModule {
public:
    static constexpr std::size_t kMostItems = 99;
    // How long a reload waits for the indexer to let go of the list.
    static constexpr std::uint32_t kMutexWaitMilliseconds = 5000;

    // An empty list and the mutex, created but not taken.
    COrvoAlbumModule();
    ~COrvoAlbumModule();
    COrvoAlbumModule(const COrvoAlbumModule&) = delete;
    COrvoAlbumModule& operator=(const COrvoAlbumModule&) = delete;

    // Rereads the list file. False, with the list and the flag as they were, when the file is missing, the
    // indexer keeps the mutex past 5 s or the file cannot be opened.
    bool Reload();

    std::size_t GetCount() const { return m_Items.size(); }
    // The item at the index; null when the index is outside the list.
    const MediaItem* GetItem(std::int64_t index) const;
    // Removes the item; the later ones move down one place.
    void RemoveItem(std::size_t index);
    // 1 when the last successful reload found a still image (1 before the first reload).
    std::uint32_t GetEnableSlideshow() const { return m_uEnableSlideshow; }

    // The thumbnail of a video: a picture of it from the video-thumbnail component stretched to 256 x 256.
    std::optional<BitmapFile> MakeVideoThumbnail(const Bstrlib::BString& path);
    // The thumbnail of a picture: turned upright by its EXIF orientation, cut to the nearest standard aspect
    // ratio (centred), scaled to 256 x 256, 256 x 128 or 128 x 256 and framed in white.
    std::optional<BitmapFile> MakePictureThumbnail(const Bstrlib::BString& path);
    // 16-bit pixels, top row first, as a BMP file (bottom row first, bit fields 5-6-5); nullopt when the size
    // does not match the pixels or cannot be held.
    static std::optional<BitmapFile> WrapAsBitmapFile(const std::vector<std::uint16_t>& pixels, int width,
                                                      int height);

    // The full size of the picture the last thumbnail decoded (upright), 0 x 0 before or when it failed early.
    std::uint32_t GetPictureWidth() const { return m_uPictureWidth; }
    std::uint32_t GetPictureHeight() const { return m_uPictureHeight; }

private:
    bool ReadList();

    std::vector<MediaItem> m_Items;
    platform::HANDLE m_hMutex = nullptr;  // null when the mutex could not be created
    std::mutex m_Lock;
    std::uint32_t m_uEnableSlideshow = 1;
    COrvoVideoThumnail m_VideoThumbnail;
    std::uint32_t m_uPictureWidth = 0;
    std::uint32_t m_uPictureHeight = 0;
};

}  // namespace Parvel::Services::CameraAlbum
