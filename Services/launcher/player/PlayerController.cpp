/*
 * Controls an external audio program through one registry key and shows that program's state. The
 * constructor sets up six values over a shared key object, two of which turn seconds into clock
 * texts, while ReadNumber fetches single numbers at the moment of asking. The play, pause, skip
 * and load commands all end in SetCommand, whose true means that the command word was stored, not
 * that the program has acted on it. LaunchAudio does not use the key: it starts the program and
 * then polls for its window.
 */
#include "player/PlayerController.h"

#include "audio/CommandMailbox.h"
#include "audio/Melc.h"

#include "Parvel/Application.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Launch.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/Window.h"
#include "tarnwell/ProcessWide.h"

#include <memory>

namespace Orvo::Services::Launcher {
namespace {

using Bstrlib::BString;
namespace Media = Parvel::Services::Media;

constexpr int kLaunchPolls = 50;
// Together with kLaunchPolls this bounds the wait at 50 * 100 ms, about five seconds, during which
// the calling thread is blocked.
constexpr platform::DWORD kLaunchPollMilliseconds = 100;

template <class... Args>
void Trace(const char16_t* format, const Args&... args) {
    BString line;
    line.format(format, args...);
    platform::OutputDebugString(Bstrlib::View(line));
}

// A value of the information key, 0 when it cannot be read.
unsigned int ReadNumber(const char16_t* name) {
    // A failed read and a stored 0 look the same to callers, so 0 has to be a harmless answer for
    // each name read this way.
    platform::DWORD value = 0;
    if (platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, Media::kInformationKey, name, &value) < 0) return 0;
    return value;
}

// Minutes are not carried into hours: 3725 seconds give "62:05". The sign is put in front as text
// because the seconds are unsigned.
BString MinutesAndSeconds(const char16_t* sign, unsigned int seconds) {
    BString text;
    text.format(u"%s%d:%02d", sign, static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
    return text;
}

BString DurationText(const unsigned int& duration) { return MinutesAndSeconds(u"", duration); }

// The unsigned difference of a position past the duration means nothing: it reads as no time left.
BString RemainingText(const unsigned int& position) {
    // The converter is handed only the position, so the duration is read afresh on each
    // conversion. With a duration of 200 and a position of 75 the result is "-2:05"; when the
    // duration cannot be read it counts as 0 and the text is "-0:00".
    const unsigned int duration = ReadNumber(u"duration");
    return MinutesAndSeconds(u"-", position > duration ? 0 : duration - position);
}

// Texts computed from other values are not written back; setting them does nothing.
template <class T>
void Ignore(const T&) {}

// The search goes by window class alone; the null title matches whatever the window is called.
bool EngineWindowExists() { return platform::FindWindow(Media::kAudioEngineWindowClass, nullptr) != nullptr; }

}  // namespace

void* PlayerController::s_pvSwigType = nullptr;

PlayerController& PlayerController::Instance() {
    // Its values' watches post to the application's dispatcher: it ends with the application (or with the
    // exit-time destructors in a process without one), which closes them while that dispatcher lives.
    static tarnwell::process_wide::Holder<std::unique_ptr<PlayerController>> controller;
    return *controller.Get([] { return std::make_unique<PlayerController>(); });
}

// key_ must stay declared ahead of the values: members are initialised in declaration order, and
// each value is built from the key. The index and the state take no converter and are handed on as
// plain numbers.
PlayerController::PlayerController()
    : key_(boost::shared_ptr<RegistryKey>(new RegistryKey(platform::HKEY_LOCAL_MACHINE, BString(Media::kInformationKey)))),
      title_(key_, BString(u"title"), &Parvel::Services::IdentityConverter<BString>, &Ignore<BString>),
      artist_(key_, BString(u"artist"), &Parvel::Services::IdentityConverter<BString>, &Ignore<BString>),
      remainTime_(key_, BString(u"position"), &RemainingText, &Ignore<BString>),
      duration_(key_, BString(u"duration"), &DurationText, &Ignore<BString>),
      playingIndex_(key_, BString(u"nowplaying_index")),
      status_(key_, BString(u"status")) {}

bool PlayerController::SetCommand(std::uint16_t id) {
    Trace(u"+[PlayerController::SetCommand] cmd: %d\r\n", static_cast<int>(id));
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, Media::kInformationKey, &key) != platform::ERROR_SUCCESS) {
        Trace(u"[PlayerController::SetCommand] <Error> Open registry failed!\r\n");
        return false;
    }
    Trace(u"[PlayerController::SetCommand] open MY_MUSIC_ENG_INFORMATION_SUBKEY successfully.\r\n");
    // The sequence number is drawn only once the key is open, so a failed open uses none up, while
    // a failed write has already used one. The changing number lets the same command sent twice in
    // a row appear as two different values.
    const std::uint32_t word = Media::CommandWord(id, Media::NextCommandSequence());
    if (platform::RegSetValueEx(key, u"command", platform::REG_DWORD, reinterpret_cast<const platform::BYTE*>(&word),
                                sizeof word) != platform::ERROR_SUCCESS) {
        Trace(u"[PlayerController::SetCommand] <Error> set registry value failed! Creating the plyaing list "
              u"failed!\r\n");
        platform::RegCloseKey(key);
        return false;
    }
    // Only the write decides the return value; the result of the flush is not looked at.
    platform::RegFlushKey(platform::HKEY_LOCAL_MACHINE);
    // The first number is the whole word, the second the bare id: id 1 with sequence number 3 is
    // logged as 196609 (3 * 65536 + 1) and 1.
    Trace(u"[PlayerController::SetCommand] set command to %d (%d)successfully.\r\n", static_cast<int>(word),
          static_cast<int>(id));
    platform::RegCloseKey(key);
    Trace(u"-[PlayerController::SetCommand] cmd: %d\r\n", static_cast<int>(id));
    return true;
}

bool PlayerController::Play() {
    Trace(u"[PlayerController::Play]\r\n");
    return SetCommand(Media::kCommandPlay);
}

bool PlayerController::Pause() {
    Trace(u"[PlayerController::Pause]\r\n");
    return SetCommand(Media::kCommandPause);
}

bool PlayerController::PlayNextSong() {
    Trace(u"[PlayerController::PlayNextSong]\r\n");
    return SetCommand(Media::kCommandNext);
}

bool PlayerController::PlayPreviousSong() {
    Trace(u"[PlayerController::PlayPreviousSong]\r\n");
    return SetCommand(Media::kCommandPrevious);
}

bool PlayerController::LoadAllSongs() {
    Trace(u"+[PlayerController::LoadAllSongs]\r\n");
    // No song list is put together here; the command word is all that is sent.
    const bool sent = SetCommand(Media::kCommandStartFromReady);
    Trace(u"_[PlayerController::LoadAllSongs] Success? %d\r\n", sent ? 1 : 0);
    return sent;
}

// A value of 3 offers both directions, 2 only the previous song. When the value cannot be read it
// counts as 0, so neither direction is offered.
bool PlayerController::IsNextSong() const { return (ReadNumber(u"available") & 1u) != 0; }

bool PlayerController::IsPrevSong() const { return (ReadNumber(u"available") & 2u) != 0; }

bool PlayerController::IsAduioEngin() const {
    Trace(u"+[PlayerController::IsAduioEngin]\r\n");
    const bool exists = EngineWindowExists();
    Trace(u"-[PlayerController::IsAduioEngin] Exist? %d\r\n", exists ? 1 : 0);
    return exists;
}

bool PlayerController::LaunchAudio() {
    Trace(u"+[PlayerController::LaunchAudio]\r\n");
    // Zeroing the structure leaves the fields not set below at null or 0; cbSize has to hold the
    // structure's size before the call.
    platform::SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    const Parvel::Application* application = Parvel::Application::Find();
    // Without an application object the call simply has no owner window.
    info.hwnd = application != nullptr ? application->GetHWND() : nullptr;
    info.lpFile = Media::kAudioEngineImage;
    info.lpParameters = u"minimize";
    // SW_SHOWNA shows the window without activating it, so the launcher keeps the focus.
    info.nShow = platform::SW_SHOWNA;
    // The call's own result is not used: the appearance of the window is the only sign of success,
    // and a start that fails is reported after the last poll.
    platform::ShellExecuteEx(&info);
    for (int poll = 0; poll < kLaunchPolls; ++poll) {
        // Looking before sleeping lets a program whose window already exists return at once.
        if (EngineWindowExists()) {
            Trace(u"[PlayerController::LaunchAudio] Launch audio manage engine successfully\r\n");
            Trace(u"-[PlayerController::LaunchAudio]\r\n");
            return true;
        }
        platform::Sleep(kLaunchPollMilliseconds);
    }
    Trace(u"-[PlayerController::LaunchAudio]\r\n");
    return false;
}

}  // namespace Orvo::Services::Launcher
