/*
 * Serves the photo page: it passes list questions to the album module, loads thumbnails into one
 * shared Image and turns registry changes into list reloads. A change travels from RegistryNotify
 * through OnRegistryNotify, which posts to the main dispatcher, to MainThreadDBUpdate, which
 * reloads and then fires OnDBUpdate. Init must run before any change is followed, since it opens
 * the watches. The methods that return an image clear and refill the same object, so a result
 * shows its picture only until the next such call.
 */
#include "OrvoCameraAlbum.h"

#include "AlbumLog.h"

#include "library/MusicRandom.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Launch.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace Parvel::Services::CameraAlbum {
namespace {

constexpr const char16_t* kSource = u"CameraAlbum";
constexpr const char16_t* kClassName = u"Parvel::Services::CameraAlbum::OrvoCameraAlbum";
constexpr std::int32_t kUpdateArgument = 1;
constexpr std::uint32_t kVideoWidth = 320;
constexpr std::uint32_t kVideoHeight = 240;
constexpr int kShowMinimized = 6;
constexpr platform::DWORD kCreateNewConsole = 16;
constexpr std::int32_t kTextProperty = 2;

void LogMember(const char16_t* member) { AlbumLog(u"%s::%s", kClassName, member); }

// The outcome is not passed on, so Init opens its watch whether or not the program started.
void ShellStart(const char16_t* image, const char16_t* parameters) {
    platform::SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.lpFile = image;
    info.lpParameters = parameters;
    info.nShow = kShowMinimized;
    platform::ShellExecuteEx(&info);
}

// The album argument is the this pointer that Watch registered, so the service must stay alive
// until its watches are closed.
void RegistryNotify(platform::HREGNOTIFY, platform::DWORD_PTR album, const platform::BYTE*, platform::UINT) {
    reinterpret_cast<OrvoCameraAlbum*>(album)->OnRegistryNotify();
}

}  // namespace

OrvoCameraAlbum::OrvoCameraAlbum()
    : m_Image(new ondrel::Image) {
    // Without a main dispatcher the key stays empty, and OnRegistryNotify then drops every change.
    if (CThreadDispatcher* dispatcher = CThreadDispatcher::FindMainDispatcher()) {
        m_ClientId = dispatcher->NextClientId();
    }
    LogMember(u"OrvoCameraAlbum");
}

OrvoCameraAlbum::~OrvoCameraAlbum() {
    // The close message goes to whichever indexer window is found, even if the indexer was already
    // running before Init. In other modes it is left alone.
    if (m_uMode == 2) {
        if (const platform::HWND indexer = platform::FindWindow(kIndexerClass, nullptr)) {
            platform::PostMessage(indexer, kIndexerCloseMessage, 0, 0);
            AlbumLog(u"Close Pictrove.");
        }
    }
    LogMember(u"~OrvoCameraAlbum");
    m_Image->Clear();
    // Once the watches are closed nothing posts any more; then whatever was posted is dropped unrun.
    for (const platform::HREGNOTIFY notification : m_Notifications) platform::RegistryCloseNotification(notification);
    CThreadDispatcher* const dispatcher = CThreadDispatcher::FindMainDispatcher();
    if (dispatcher != nullptr && m_ClientId) dispatcher->Cancel(*m_ClientId);
}

bool OrvoCameraAlbum::Init(std::int32_t mode) {
    LogMember(u"Init");
    // Stored before LaunchEngine, which chooses by it; the destructor reads it again to decide
    // whether to close the indexer.
    m_uMode = static_cast<std::uint32_t>(mode);
    m_AlbumModule.Reload();
    LaunchEngine();
    switch (mode) {
        // LaunchEngine has already opened the watch for mode 0; a second one here would report
        // each change twice.
        case 0: return true;
        case 1: Watch(u"tickcount"); return true;
        case 2: Watch(u"as_update"); return true;
        default: return false;
    }
}

void OrvoCameraAlbum::LaunchEngine() {
    LogMember(u"LaunchEngine");
    switch (m_uMode) {
        case 0: Watch(u"tickcount"); break;
        case 1:
            // An existing window means the viewer is running, so a repeated Init does not start
            // another.
            if (platform::FindWindow(kViewerClass, nullptr) == nullptr) {
                ShellStart(u"\\windows\\OrvoAlbum.exe", u"-mode:gizmo -show:mini");
            }
            break;
        case 2:
            if (platform::FindWindow(kIndexerClass, nullptr) == nullptr) ShellStart(u"\\windows\\Pictrove.exe", u"");
            break;
        default: break;
    }
}

void OrvoCameraAlbum::Watch(const char16_t* valueName) {
    platform::HREGNOTIFY notification = nullptr;
    // Only a watch that succeeded and gave a handle is kept, because the destructor closes
    // everything in m_Notifications. Init's result does not show a failure here.
    if (platform::RegistryNotifyCallback(platform::HKEY_LOCAL_MACHINE, kAlbumKey, valueName, &RegistryNotify,
                                         reinterpret_cast<platform::DWORD_PTR>(this), &notification) >= 0 &&
        notification != nullptr) {
        m_Notifications.push_back(notification);
    }
}

// The broker's thread: the post holds the main dispatcher's registration, which may go meanwhile.
void OrvoCameraAlbum::OnRegistryNotify() {
    // The key is written only in the constructor, before any watch exists, so this thread can read
    // it without a lock.
    if (!m_ClientId) return;
    CThreadDispatcher::PostToMainDispatcher(*m_ClientId, [this] { MainThreadDBUpdate(kUpdateArgument); });
}

void OrvoCameraAlbum::MainThreadDBUpdate(std::int32_t argument) {
    LogMember(u"MainThreadDBUpdate");
    // The event fires whether or not the reload succeeded; after a failure the listeners find the
    // old list and flag.
    m_AlbumModule.Reload();
    OnDBUpdate.Invoke(argument);
}

std::int32_t OrvoCameraAlbum::GetImageCount() const { return static_cast<std::int32_t>(m_AlbumModule.GetCount()); }

Bstrlib::BString OrvoCameraAlbum::GetImageFilePath(std::int32_t index) {
    const MediaItem* item = m_AlbumModule.GetItem(index);
    if (item == nullptr) {
        AlbumLog(u"ERROR %d %s %d", index, kSource, __LINE__);
        return Bstrlib::BString();
    }
    // The current path changes only on success; a bad index leaves the earlier one in place.
    m_CurrentPath = Bstrlib::BString(item->path.c_str());
    return m_CurrentPath;
}

std::int32_t OrvoCameraAlbum::GetImageFileType(std::int32_t index) const {
    const MediaItem* item = m_AlbumModule.GetItem(index);
    if (item == nullptr) {
        AlbumLog(u"ERROR %d %s %d", index, kSource, __LINE__);
        return -1;
    }
    return static_cast<std::int32_t>(item->type);
}

// An index outside the list gives false without a log line, unlike the other item getters.
bool OrvoCameraAlbum::IsItemPlayable(std::int32_t index) const {
    const MediaItem* item = m_AlbumModule.GetItem(index);
    return item != nullptr && item->playable;
}

Bstrlib::BString OrvoCameraAlbum::GetItemPropertyAsString(std::int32_t property, std::int32_t index) const {
    const MediaItem* item = m_AlbumModule.GetItem(index);
    if (item == nullptr || property != kTextProperty) {
        AlbumLog(u"ERROR %d %s %d", property, kSource, __LINE__);
        AlbumLog(u"ERROR %d %s %d", index, kSource, __LINE__);
        return Bstrlib::BString();
    }
    return Bstrlib::BString(item->text.c_str());
}

// 0 is also a valid value of a and b, so only the log tells a bad index or property from a real 0.
std::int32_t OrvoCameraAlbum::GetItemPropertyAsInt(std::int32_t property, std::int32_t index) const {
    const MediaItem* item = m_AlbumModule.GetItem(index);
    if (item == nullptr || (property != 0 && property != 1)) {
        AlbumLog(u"ERROR %d %s %d", property, kSource, __LINE__);
        AlbumLog(u"ERROR %d %s %d", index, kSource, __LINE__);
        return 0;
    }
    return property == 0 ? item->a : item->b;
}

std::uint32_t OrvoCameraAlbum::GetEnableSlideshow() const { return m_AlbumModule.GetEnableSlideshow(); }

// Does not clear the image itself; callers do that first, so that no earlier picture remains when
// there is no bitmap.
bool OrvoCameraAlbum::LoadThumbnail(const std::optional<BitmapFile>& bitmap) {
    return bitmap && m_Image->LoadMemory(bitmap->data(), static_cast<unsigned long>(bitmap->size()));
}

bool OrvoCameraAlbum::HasPicture() const { return m_Image->GetWidth() > 0 && m_Image->GetHeight() > 0; }

ondrel::Image* OrvoCameraAlbum::GetThumbnailImage(std::int32_t index) {
    AlbumLog(u"%s(%d)", u"Parvel::Services::CameraAlbum::OrvoCameraAlbum::GetThumbnailImage", index);
    m_Image->Clear();
    // Each round either returns or shortens the list, so the loop ends. With items A, B, C and
    // index 1, a failing B is removed and C, now at 1, is tried; if C fails too, index 1 lies
    // outside the one-item list and the empty image is returned. Callers must read the count and
    // their indexes afresh afterwards.
    for (;;) {
        // Looked up again in each round, because the removal below invalidates the previous
        // pointer.
        const MediaItem* item = m_AlbumModule.GetItem(index);
        if (item == nullptr) {
            AlbumLog(u"ERROR %d %s %d", index, kSource, __LINE__);
            AlbumLog(u"ERROR %d %s %d", GetImageCount(), kSource, __LINE__);
            return m_Image.get();
        }
        const Bstrlib::BString path(item->path.c_str());
        // GIFs take the picture branch along with still images; videos report a fixed size instead
        // of their own.
        if (item->type == MediaType::Video) {
            if (LoadThumbnail(m_AlbumModule.MakeVideoThumbnail(path))) {
                m_uActualWidth = kVideoWidth;
                m_uActualHeight = kVideoHeight;
            } else {
                AlbumLog(u"ERROR %s %s %d", path.data(), kSource, __LINE__);
            }
        } else if (LoadThumbnail(m_AlbumModule.MakePictureThumbnail(path))) {
            m_uActualWidth = m_AlbumModule.GetPictureWidth();
            m_uActualHeight = m_AlbumModule.GetPictureHeight();
        } else {
            AlbumLog(u"ERROR %s %s %d", path.data(), kSource, __LINE__);
        }
        // The image itself decides, so a bitmap that loaded without a usable size also costs the
        // item its place.
        if (HasPicture()) return m_Image.get();
        AlbumLog(u"ERROR %s %s %d", path.data(), kSource, __LINE__);
        // GetItem found an item, so the index is not negative and the cast keeps its value.
        m_AlbumModule.RemoveItem(static_cast<std::size_t>(index));
    }
}

ondrel::Image* OrvoCameraAlbum::GetVideoThumbnail(const Bstrlib::BString& path) {
    m_Image->Clear();
    LoadThumbnail(m_AlbumModule.MakeVideoThumbnail(path));
    return m_Image.get();
}

ondrel::Image* OrvoCameraAlbum::LoadImageFromFile(const Bstrlib::BString& path) {
    m_Image->Clear();
    // On failure the previous actual size stays, although the module has reset its own picture
    // size.
    if (LoadThumbnail(m_AlbumModule.MakePictureThumbnail(path))) {
        m_uActualWidth = m_AlbumModule.GetPictureWidth();
        m_uActualHeight = m_AlbumModule.GetPictureHeight();
    }
    return m_Image.get();
}

std::int32_t OrvoCameraAlbum::GetRandom(std::int32_t low, std::int32_t high) const {
    if (high < low) return low;  // an empty range
    // The range may span all 2^32 values, so it is counted in 64 bits.
    const std::uint64_t range = static_cast<std::uint64_t>(std::int64_t{high} - low) + 1;
    // In 32 bits the full range would wrap to 0 and the remainder would divide by zero. With low
    // -2 and high 3 the range is 6, so a draw of 10 gives offset 4 and the result 2.
    const std::uint64_t offset = Parvel::database::MusicRandom() % range;
    return static_cast<std::int32_t>(std::int64_t{low} + static_cast<std::int64_t>(offset));
}

void OrvoCameraAlbum::CreateProcess(const Bstrlib::BString& application, const Bstrlib::BString& commandLine) const {
    AlbumLog(u"%s(%s,%s)", u"Parvel::Services::CameraAlbum::OrvoCameraAlbum::CreateProcessW", application.data(),
             commandLine.data());
    platform::PROCESS_INFORMATION information{};
    platform::CreateProcess(application.data(), commandLine.data(), nullptr, nullptr, 0, kCreateNewConsole, nullptr,
                            nullptr, nullptr, &information);
}

std::uint32_t OrvoCameraAlbum::GetTickCount() const { return platform::GetTickCount(); }

void OrvoCameraAlbum::StartTickCount() { m_uTickMark = platform::GetTickCount(); }

// Unsigned subtraction stays right across one wrap of the counter: a mark of 0xFFFFFFF0 and a
// count of 0x10 give 32. Before StartTickCount the mark is 0, so the raw count comes back.
std::uint32_t OrvoCameraAlbum::TickCountDelta() const { return platform::GetTickCount() - m_uTickMark; }

bool OrvoCameraAlbum::IsCameraEnabled() const {
    // Starts at 1 so that a read which leaves it untouched counts as an enabled camera.
    platform::DWORD sensor = 1;
    platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, kCameraKey, u"SensorType", &sensor);
    return sensor != 0;
}

// Tells only that the file is there; a reload can still fail on the mutex or on opening it.
bool OrvoCameraAlbum::IsDBExists() const { return static_cast<bool>(platform::GetFileAttributes(kMediaListPath)); }

}  // namespace Parvel::Services::CameraAlbum
