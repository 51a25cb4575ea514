/*
 * Drives a separate audio program through the registry. State such as status, volume, track texts
 * and option bits is read from values under the information key, and requests go out through the
 * mailbox senders, which store a numbered command word there. The program's window is the sign
 * that it is running, which both launching and hooking test. Hook copies status and volume into
 * members, and PlayPause decides from that copy, so Hook has to run again for it to follow the
 * program; the other queries read the registry anew on each call. A true result from a sending
 * method means the request was handed to the mailbox, not that the program acted on it.
 */
#include "audio/Melc.h"

#include "DebugPrintf.h"
#include "audio/CommandMailbox.h"
#include "platform/Clock.h"
#include "platform/Launch.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/Window.h"

#include <algorithm>

namespace Parvel::Services::Media {
namespace {

constexpr std::uint32_t kMaximumVolume = 100;
constexpr std::uint32_t kVolumeStep = 5;

// On failure the output is left untouched, so callers set a default first, and Hook keeps its
// previous volume_.
bool ReadDword(const char16_t* name, std::uint32_t* value) {
    platform::DWORD read = 0;
    if (platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, kInformationKey, name, &read) < 0) return false;
    *value = read;
    return true;
}

// The value, or 0 when it cannot be read.
std::uint32_t DwordOrZero(const char16_t* name) {
    std::uint32_t value = 0;
    return ReadDword(name, &value) ? value : 0;
}

bool ReadText(const char16_t* name, char16_t* buffer, std::uint32_t capacity) {
    return platform::RegistryGetString(platform::HKEY_LOCAL_MACHINE, kInformationKey, name, buffer, capacity) >= 0;
}

bool EngineWindowExists() { return platform::FindWindow(kAudioEngineWindowClass, nullptr) != nullptr; }

}  // namespace

// True does not prove that the program came up: the launch result is not examined, and the wait
// ends after kLaunchPolls tries of kLaunchPollMilliseconds each. The calling thread blocks
// meanwhile.
bool Melc::Launch() {
    DebugPrintf(u"Melc::Launch");
    if (EngineWindowExists()) return true;
    platform::SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = launchOwner_;
    info.lpFile = kAudioEngineImage;
    info.lpParameters = u"minimize";
    // Shows the window without activating it, so the current foreground window keeps the focus.
    info.nShow = platform::SW_SHOWNA;
    platform::ShellExecuteEx(&info);
    for (int poll = 0; poll < kLaunchPolls; ++poll) {
        if (EngineWindowExists()) break;
        platform::Sleep(kLaunchPollMilliseconds);
    }
    return true;
}

bool Melc::Hook() {
    ReadDword(u"volumn", &volume_);
    // This value stands when the window exists but the status cannot be read; hooked_ then keeps
    // its earlier value.
    std::uint32_t state = kEngineSearching;
    if (EngineWindowExists()) {
        if (ReadDword(u"status", &state)) hooked_ = state != kEngineClosed;
    } else {
        state = kEngineClosed;
        hooked_ = false;
    }
    DebugPrintf(u"Melc::Hook() dwStatus = %d, m_bHooked = %d, m_dwVolume = %d", state, hooked_, volume_);
    // A state with no matching player status leaves status_ as it was.
    if (const auto status = PlayerStatusOf(state)) status_ = *status;
    if (state == kEngineClosed) hooked_ = false;
    return hooked_;
}

// Drops only the local flag; the program gets no command and keeps running.
bool Melc::UnHook() {
    DebugPrintf(u"Melc::UnHook()");
    hooked_ = false;
    return true;
}

// Decides from a fresh status read, not from status_. Ready needs its own command, paused and
// stopped share the play command, and already playing succeeds without sending anything.
bool Melc::StartPlay() {
    std::uint32_t state = 0;
    const bool read = ReadDword(u"status", &state);
    DebugPrintf(u"Melc::StartPlay() dwStatus = %d", state);
    if (!read) return false;
    switch (state) {
        case kEngineReady:
            return SendCommand(kCommandStartFromReady);
        case kEnginePlaying:
            return true;
        case kEnginePaused:
        case kEngineStopped:
            return SendCommand(kCommandPlay);
        default:
            return false;
    }
}

bool Melc::PlayPause() {
    DebugPrintf(u"Melc::PlayPause() m_eStatus = %d", static_cast<std::uint32_t>(status_));
    // Any other cached status is refused before a command is sent.
    if (status_ != MP_STATUS_STOPPED && status_ != MP_STATUS_PLAYING && status_ != MP_STATUS_PAUSED) return false;
    return SendCommand(status_ == MP_STATUS_PLAYING ? kCommandPause : kCommandPlay);
}

bool Melc::Stop() {
    DebugPrintf(u"Melc::Stop()");
    return SendCommand(kCommandStop);
}

bool Melc::Forward() {
    DebugPrintf(u"Melc::Forward()");
    return SendCommand(kCommandNext);
}

bool Melc::Rewind() {
    DebugPrintf(u"Melc::Rewind()");
    return SendCommand(kCommandPrevious);
}

// Steps from the program's current volume, not from volume_. 98 gives min(103, 100) = 100; at 100
// or more nothing is sent and the result is false.
bool Melc::VolumeUp() {
    std::uint32_t volume = 0;
    const bool read = ReadDword(u"volumn", &volume);
    DebugPrintf(u"Melc::VolumeUp() current dwVolume = %d", volume);
    if (!read || volume >= kMaximumVolume) return false;
    return SendCommandValue(kCommandVolume, std::min(volume + kVolumeStep, kMaximumVolume));
}

bool Melc::VolumeDown() {
    std::uint32_t volume = 0;
    const bool read = ReadDword(u"volumn", &volume);
    DebugPrintf(u"Melc::VolumeDown() current dwVolume = %d", volume);
    // The inner min below keeps the unsigned subtraction from wrapping: 3 becomes 3 - 3 = 0. A
    // reading of 130 becomes 125 and is then capped at 100.
    if (!read || volume == 0) return false;
    // The program keeps the volume within 0..100; a volume read above that still steps down into the range.
    return SendCommandValue(kCommandVolume, std::min(volume - std::min(volume, kVolumeStep), kMaximumVolume));
}

bool Melc::ReloadList(std::uint32_t value) { return SendCommandValue(kCommandReloadList, value); }

bool Melc::ReloadListPlay(std::uint32_t value) { return SendCommandValue(kCommandReloadListPlay, value); }

bool Melc::GetTitle(char16_t* buffer, std::uint32_t capacity) { return ReadText(u"title", buffer, capacity); }

bool Melc::GetAlbum(char16_t* buffer, std::uint32_t capacity) { return ReadText(u"album", buffer, capacity); }

bool Melc::GetArtist(char16_t* buffer, std::uint32_t capacity) { return ReadText(u"artist", buffer, capacity); }

bool Melc::GetCurTrackPosition(std::uint32_t* seconds) { return ReadDword(u"position", seconds); }

bool Melc::SetTimePos(std::uint32_t seconds) { return SendCommandValue(kCommandSeek, seconds); }

bool Melc::GetCurTrackDuration(std::uint32_t* seconds) { return ReadDword(u"duration", seconds); }

// 0 can mean silence or a failed read.
std::uint32_t Melc::GetVolume() { return DwordOrZero(u"volumn"); }

// Sends the wanted state, 0 or 1, not a flip request, so a second call made before the program
// updates "setting" repeats the same value. An unreadable setting counts as clear and sends 1.
bool Melc::ToggleSettingFlag() {
    return SendCommandValue(kCommandSettingFlag, (DwordOrZero(u"setting") & kSettingFlag) != 0 ? 0 : 1);
}

bool Melc::GetSettingFlag() { return (DwordOrZero(u"setting") & kSettingFlag) != 0; }

// An unreadable value counts as no next song.
bool Melc::GetForward() {
    const std::uint32_t available = DwordOrZero(u"available");
    DebugPrintf(u"Melc::GetForward() dwStatus = %d", available);
    return (available & kNextSongAvailable) != 0;
}

bool Melc::GetRewind() {
    const std::uint32_t available = DwordOrZero(u"available");
    DebugPrintf(u"Melc::GetRewind() dwStatus = %d", available);
    return (available & kPreviousSongAvailable) != 0;
}

std::uint32_t Melc::GetCurTrackIndex() { return DwordOrZero(u"nowplaying_index"); }

bool Melc::SetCurTrackIndex(std::uint32_t index) { return SendCommandValue(kCommandSelectTrack, index); }

// Repeat-all wins if both bits are set; an unreadable setting reads as off.
MP_REPEAT_STATUS Melc::GetRepeat() {
    const std::uint32_t setting = DwordOrZero(u"setting");
    if ((setting & kSettingRepeatAll) != 0) return MP_REPEAT_ON;
    if ((setting & kSettingRepeatOne) != 0) return MP_REPEAT_ONE;
    return MP_REPEAT_OFF;
}

bool Melc::SetRepeat(MP_REPEAT_STATUS repeat) { return SendCommandValue(kCommandRepeat, repeat); }

bool Melc::GetShuffle() { return (DwordOrZero(u"setting") & kSettingShuffle) != 0; }

bool Melc::SetShuffle(bool shuffle) { return SendCommandValue(kCommandShuffle, shuffle ? 1 : 0); }

bool Melc::EditPlaylist(std::uint32_t playlistId) { return SendCommandValue(kCommandEditPlaylist, playlistId); }

bool Melc::AddPlaylist() { return SendCommand(kCommandAddPlaylist); }

bool Melc::DeletePlaylist(std::uint32_t playlistId) { return SendCommandValue(kCommandDeletePlaylist, playlistId); }

bool Melc::RenamePlaylist(std::uint32_t playlistId) { return SendCommandValue(kCommandRenamePlaylist, playlistId); }

bool Melc::CopytoPlaylist(std::uint32_t playlistId) { return SendCommandValue(kCommandCopyToPlaylist, playlistId); }

bool Melc::AddtoPlaylist(const char16_t* text) {
    // A null pointer must not reach the string view parameter, which would measure its length, so
    // it is sent as empty text.
    return SendCommandString(kCommandAddToPlaylist, text != nullptr ? text : u"");
}

bool Melc::Activated() { return SendCommand(kCommandActivated); }

// Each buffer must have room for kLabelCapacity. All four reads are attempted, but the result is
// that of the composer read alone.
bool Melc::GetUnknownLabels(char16_t* artist, char16_t* album, char16_t* genre, char16_t* composer) {
    ReadText(u"Unknown_Artist_str", artist, kLabelCapacity);
    ReadText(u"Unknown_Album_str", album, kLabelCapacity);
    ReadText(u"Unknown_Genre_str", genre, kLabelCapacity);
    return ReadText(u"Unknown_Composer_str", composer, kLabelCapacity);
}

}  // namespace Parvel::Services::Media
