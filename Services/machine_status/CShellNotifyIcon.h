#pragma once
// Parvel::Services::ShellNotifyIcon::CShellNotifyIcon: the tray icons that the maker's shell proxy mirrors into
// shared memory ("DataMapping_Parvel": four 156-byte records, guarded by the critical section in
// "CSMapping_Parvel"), as engine images a page can show; a tap on one is passed back to the icon's owner as
// the tray would pass it.
//
// UI thread only, except the broker's callback, which only posts. Needs a registered main dispatcher.

#include "ondrel/Image.h"
#include "platform/CriticalSection.h"
#include "platform/Handles.h"
#include "platform/RegistryNotify.h"
#include "platform/Window.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/event.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>

namespace Parvel::Services::ShellNotifyIcon {

class CShellNotifyIcon {
public:
    static constexpr std::size_t kRecordSize = 156;
    static constexpr std::size_t kSlotCount = 4;
    static constexpr std::size_t kDataSize = kRecordSize * kSlotCount;
    static constexpr std::size_t kLockSize = 20;

    // Fires without arguments after every refresh.
    tarnwell::LuaEvent<> OnUpdate;

    // Reads the standard icon size; no shared memory yet.
    CShellNotifyIcon();
    // Ends the watch, drops a queued refresh, releases the shared memory (and the lock it initialised).
    virtual ~CShellNotifyIcon();
    CShellNotifyIcon(const CShellNotifyIcon&) = delete;
    CShellNotifyIcon& operator=(const CShellNotifyIcon&) = delete;

    // Opens the shared memory, initialises its lock, watches HKCU "Software\Orvo\Tavrin" for the proxy's
    // notices and queues the first refresh. When the memory cannot be had, only reports it. Later calls are
    // ignored: the live mappings, lock and watch are never made twice.
    void InitializeShareMemory();
    // The refresh: reads the records, then fires OnUpdate.
    void UpdateIcons();
    // Reads the four records under the shared lock: the usable ones (added or modified, with an icon flagged)
    // fill the entries from the front, each with its icon drawn at the standard size.
    void GetAPIHookInfo();
    // Entry 0 to 3's image with a reference for the caller; null for any other index or an entry without one.
    boost::intrusive_ptr<ondrel::Image> GetIconImage(int index) const;
    // Posts the entry's callback message to its owner (wParam its icon identifier, lParam WM_LBUTTONDOWN), as
    // the tray does for a tap; nothing for an index outside 0 to 3 or an entry without image or owner.
    void SendEvent(int index) const;

private:
    struct Entry {
        boost::intrusive_ptr<ondrel::Image> image;
        platform::HWND owner = nullptr;
        platform::UINT message = 0;
        platform::UINT identifier = 0;
    };

    static void NotifyCallbackProcedure(platform::HREGNOTIFY, platform::DWORD_PTR context, const platform::BYTE*,
                                        platform::UINT);
    void PostUpdate();
    void DeInitShareMemory();

    const CThreadDispatcher::ClientId clientId_;
    const int iconWidth_;
    const int iconHeight_;
    platform::HANDLE dataMapping_ = nullptr;
    platform::HANDLE lockMapping_ = nullptr;
    const std::uint8_t* dataView_ = nullptr;
    platform::CRITICAL_SECTION* lockView_ = nullptr;
    platform::HREGNOTIFY notification_ = nullptr;
    std::array<Entry, kSlotCount> entries_;
    bool initializeCalled_ = false;
    bool lockInitialized_ = false;
};

}  // namespace Parvel::Services::ShellNotifyIcon
