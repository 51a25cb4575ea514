#pragma once
// The camera album service behind the photo page: it starts the album viewer or the indexer, follows the
// indexer through a watched registry value, reloads the media list and tells the page through OnDBUpdate, and
// answers the page's questions about the items and their thumbnails in one engine Image of its own.
//
// Everything runs on the UI thread except the registry callback, which only posts to the main dispatcher under
// the service's one request key. The destructor closes the watches (waiting for a callback in flight) and then
// cancels that key, so no update posted for this service runs after it is gone. Failures are logged to the
// album log and answered with neutral values (false, 0, -1, empty text, an empty image).

#include "OrvoAlbumModule.h"

#include "Bstrlib/BString.h"
#include "ondrel/Image.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/event.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Parvel::Services::CameraAlbum {

inline constexpr const char16_t* kAlbumKey = u"\\Software\\Orvo\\OrvoAlbum";
inline constexpr const char16_t* kCameraKey = u"\\Drivers\\BuiltIn\\Camera";
inline constexpr const char16_t* kViewerClass = u"OrvoAlbumClass";
inline constexpr const char16_t* kIndexerClass = u"Pictrove";
inline constexpr std::uint32_t kIndexerCloseMessage = 0x400 + 102;  // 1126

class OrvoCameraAlbum {
public:
    OrvoCameraAlbum();
    ~OrvoCameraAlbum();
    OrvoCameraAlbum(const OrvoCameraAlbum&) = delete;
    OrvoCameraAlbum& operator=(const OrvoCameraAlbum&) = delete;

    // Reloads the list and chooses the mode: 0 follows "tickcount"; 1 starts the viewer in its small form
    // (unless its window exists) and follows "tickcount"; 2 starts the indexer (unless its window exists) and
    // follows "as_update". False for any other mode (the list is still reloaded). Watches accumulate.
    bool Init(std::int32_t mode);

    std::int32_t GetImageCount() const;
    // The item's path (kept as the current path); empty for an index outside the list.
    Bstrlib::BString GetImageFilePath(std::int32_t index);
    // 0 still image, 1 video, 2 GIF; -1 for an index outside the list.
    std::int32_t GetImageFileType(std::int32_t index) const;
    bool IsItemPlayable(std::int32_t index) const;
    // Property 2 is the item's text; anything else is empty.
    Bstrlib::BString GetItemPropertyAsString(std::int32_t property, std::int32_t index) const;
    // Property 0 is a, property 1 is b; anything else is 0.
    std::int32_t GetItemPropertyAsInt(std::int32_t property, std::int32_t index) const;
    std::uint32_t GetEnableSlideshow() const;

    // The service's image showing the thumbnail of the item at the index; an item whose thumbnail cannot be
    // made is dropped from the list and the next one tried, so the image may show a later item, or be empty.
    ondrel::Image* GetThumbnailImage(std::int32_t index);
    // The image showing the video's thumbnail (empty on failure); the actual size stays.
    ondrel::Image* GetVideoThumbnail(const Bstrlib::BString& path);
    // The image showing the picture's thumbnail (empty on failure); the actual size becomes the picture's.
    ondrel::Image* LoadImageFromFile(const Bstrlib::BString& path);
    // The size of the picture behind the last thumbnail (320 x 240 for videos).
    std::uint32_t GetActualWidth() const { return m_uActualWidth; }
    std::uint32_t GetActualHeight() const { return m_uActualHeight; }

    // A random number from low to high; low when high is below low.
    std::int32_t GetRandom(std::int32_t low, std::int32_t high) const;
    // Starts a program through the launch stand-in; the outcome is not reported.
    void CreateProcess(const Bstrlib::BString& application, const Bstrlib::BString& commandLine) const;
    std::uint32_t GetTickCount() const;
    void StartTickCount();
    // Milliseconds since StartTickCount.
    std::uint32_t TickCountDelta() const;
    std::int32_t EnableScaladoCodec() const { return 1; }
    // True unless HKLM "\Drivers\BuiltIn\Camera" "SensorType" is 0.
    bool IsCameraEnabled() const;
    bool IsDBExists() const;

    // Fires with 1 after each reload that a change of the watched value brought.
    tarnwell::LuaEvent<std::int32_t> OnDBUpdate;

    // The broker's entry: posts MainThreadDBUpdate under the service's key. Any thread.
    void OnRegistryNotify();

private:
    void LaunchEngine();
    void Watch(const char16_t* valueName);
    void MainThreadDBUpdate(std::int32_t argument);
    // Loads a thumbnail's BMP into the image; false when there is none or it does not load.
    bool LoadThumbnail(const std::optional<BitmapFile>& bitmap);
    bool HasPicture() const;

    COrvoAlbumModule m_AlbumModule;
    Bstrlib::BString m_CurrentPath;
    std::vector<platform::HREGNOTIFY> m_Notifications;
    // Counted, so that whoever else takes a reference (a sprite showing it) keeps it alive.
    boost::intrusive_ptr<ondrel::Image> m_Image;
    std::uint32_t m_uTickMark = 0;
    std::uint32_t m_uActualWidth = 0;
    std::uint32_t m_uActualHeight = 0;
    std::uint32_t m_uMode = 0;
    // The one key of this service's posts to the main dispatcher (none when there was none at its making).
    std::optional<CThreadDispatcher::ClientId> m_ClientId;
};

}  // namespace Parvel::Services::CameraAlbum
