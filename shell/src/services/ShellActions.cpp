/*
 * Holds the service's single log slot and carries out the launches that need more than one step.
 * The album and browser actions first look for a running window: if there is one they send it a
 * message, otherwise they start the program. Start drops the result of process creation, so
 * callers cannot tell a failed launch from a good one.
 */
#include "ShellActions.h"

#include "Registry/RegistryKey.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Launch.h"
#include "platform/MailCompose.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/ShellLibrary.h"
#include "platform/Window.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace Parvel::Services::shell_actions {

using Bstrlib::BString;

namespace {

constexpr platform::DWORD kLaunchMemory = 0x200000;

constexpr platform::WPARAM kAlbumShowFile = 4026;
constexpr platform::UINT kAlbumTimeoutMilliseconds = 10000;
// The album viewer takes a file path in a fixed block of 260 units.
constexpr std::size_t kAlbumPathUnits = 260;

constexpr platform::WPARAM kBrowserFavorites = 2000;
// Ten looks, each after 300 ms, hold the calling thread for about 3 seconds at most.
constexpr int kBrowserLooks = 10;
constexpr platform::DWORD kBrowserLookInterval = 300;

// A function-local static is built on first use, so the slot is ready even for a call made during
// static initialisation.
Log::ScopedLogPtr& ServiceLog() {
    static Log::ScopedLogPtr log;
    return log;
}

BString TickPrefix() {
    BString prefix;
    prefix.format(u"[Parvel][Shell][%u]", static_cast<unsigned>(platform::GetTickCount()));
    return prefix;
}

}  // namespace

void SetLog(Log::ScopedLogPtr log) { ServiceLog() = std::move(log); }

void Log(const BString& text) {
    // This function shares its name with the scope in Log::ScopedLogPtr; that still resolves
    // because functions are ignored in a lookup before "::".
    if (const Log::ScopedLogPtr& log = ServiceLog()) log->Stream(0)->GetStream() << text;
}

void LogTimed(const BString& text) { Log(TickPrefix() + text); }

void FreeMemoryForLaunch() { platform::shell_library::Entry10(kLaunchMemory); }

void Start(const char16_t* image, const char16_t* commandLine, platform::DWORD flags) {
    platform::PROCESS_INFORMATION info{};
    platform::CreateProcess(image, commandLine, nullptr, nullptr, false, flags, nullptr, nullptr, nullptr, &info);
}

BString Quoted(const BString& value) {
    const std::u16string quoted = platform::QuoteArgument(Bstrlib::View(value));
    return BString(quoted.data(), static_cast<std::int32_t>(quoted.size()));
}

void OpenAlbum(const BString& argument) {
    const platform::settings::MakerPrograms programs = platform::settings::MakerProgramNames();
    platform::HWND viewer = platform::FindWindow(programs.albumViewerWindowClass.c_str(), nullptr);
    if (viewer == nullptr) {
        Start(programs.albumViewer.c_str(), argument.data(), 0);
        LogTimed(BString(u" Create album, cmd: ") + argument);
        return;
    }
    BString path = argument;
    // A caller's argument may be quoted for a command line, but the message carries a bare path,
    // so quotes and spaces are stripped from both ends.
    path.ltrim(u"\" ");
    path.rtrim(u"\" ");
    std::array<char16_t, kAlbumPathUnits> block{};
    // A path of 300 units is cut to 260; a shorter one is followed by the block's zeros.
    const std::size_t units = std::min<std::size_t>(static_cast<std::size_t>(path.length()), kAlbumPathUnits);
    std::memcpy(block.data(), path.data(), units * sizeof(char16_t));
    platform::COPYDATASTRUCT data{};
    data.dwData = 0;
    // The full block is sent whatever the path's length: 260 units of 2 bytes, 520 bytes.
    data.cbData = static_cast<platform::DWORD>(sizeof block);
    data.lpData = block.data();
    platform::DWORD_PTR answer = 0;
    // Zero means failure or timeout, so a hung viewer holds the caller for about 10 seconds at
    // most. The block is on this stack, which is enough because WM_COPYDATA data is needed only
    // during the call.
    if (platform::SendMessageTimeout(viewer, platform::WM_COPYDATA, kAlbumShowFile,
                                     reinterpret_cast<platform::LPARAM>(&data), 0, kAlbumTimeoutMilliseconds,
                                     &answer) == 0) {
        LogTimed(BString(u" Failed send msg to album"));
        return;
    }
    // The lowest bit of the handle also brings the viewer's own windows forward.
    platform::SetForegroundWindow(
        reinterpret_cast<platform::HWND>(reinterpret_cast<std::uintptr_t>(viewer) | std::uintptr_t{1}));
    // A path of the full 260 units has no terminator in the block: show exactly what was sent.
    LogTimed(BString(u" Set album to foreground, cmd: ") +
             BString(block.data(), static_cast<std::int32_t>(units)));
}

void OpenBrowserFavorites() {
    platform::HWND browser = platform::FindWindow(u"IExplore", nullptr);
    if (browser == nullptr) {
        Start(u"iexplore.exe", u"", kNewConsole);
        for (int look = 0; look < kBrowserLooks && browser == nullptr; ++look) {
            platform::Sleep(kBrowserLookInterval);
            // After a start the window must also carry this title, whereas the first look accepts
            // any window of the class.
            browser = platform::FindWindow(u"IExplore", u"Internet Explorer");
        }
    }
    // If no window turned up in time, the browser is left as it started and no command is sent.
    if (browser != nullptr) platform::SendMessage(browser, platform::WM_COMMAND, kBrowserFavorites, 0);
}

void ComposeMultimediaMessage() {
    RegistryKey key(platform::HKEY_LOCAL_MACHINE, BString(u"SOFTWARE\\ArcSoft\\ArcSoft MMS UA\\Config\\UI"));
    BString messageClass;
    BString account;
    key.GetStringValue(BString(u"MMSClassName"), messageClass);
    key.GetStringValue(BString(u"MMSAccountName"), account);
    // One configured value is enough to go on; only when both are empty is there no composer to
    // open.
    if (messageClass.length() == 0 && account.length() == 0) return;
    platform::MAILCOMPOSEMESSAGESTRUCT message{};
    message.cbSize = sizeof message;
    message.dwVersion = 1;
    // The structure only points into the two strings, so they must outlive the call below.
    message.pszAccount = account.data();
    message.pszMessageClass = messageClass.data();
    message.pszTo = u"";
    message.pszCc = u"";
    message.pszBcc = u"";
    message.pszSubject = u"";
    message.pszBody = u"";
    if (platform::MailComposeMessage(&message) < 0) {
        platform::OutputDebugString(u"[Parvel][Messaging] Fail to invoke MMS composer.\r\n");
    }
}

}  // namespace Parvel::Services::shell_actions
