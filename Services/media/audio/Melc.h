#pragma once
// The client of the audio program: starts it, learns whether it serves us ("hooked"), commands it through the
// registry mailbox and reads what it publishes in the same key. Called on the UI thread only, except
// GetCurTrackDuration, which reads the registry and touches no field.

#include "audio/MelcBase.h"
#include "platform/Types.h"

#include <cstdint>

namespace Parvel::Services::Media {

// The audio program's image and its main window's class.
inline constexpr const char16_t* kAudioEngineImage = u"\\Windows\\Melvane_eng.exe";
inline constexpr const char16_t* kAudioEngineWindowClass = u"MELVANE_ENG";

class Melc : public MelcBase {
public:
    // Capacity of each label buffer of GetUnknownLabels, in characters.
    static constexpr std::uint32_t kLabelCapacity = 260;
    // Polls of Launch for the program's window, 100 ms apart on the clock in force.
    static constexpr int kLaunchPolls = 50;
    static constexpr platform::DWORD kLaunchPollMilliseconds = 100;

    // launchOwner: the window the process passes as owner of the programs it starts.
    explicit Melc(platform::HWND launchOwner = nullptr) : launchOwner_(launchOwner) {}

    // Starts the program unless its window exists and waits up to kLaunchPolls polls for the window. Always true.
    virtual bool Launch();
    // Refreshes volume, hooked flag and status from the program; the hooked flag.
    virtual bool Hook();
    virtual bool UnHook();
    // Plays from whatever state the program reports: false when it can neither start nor resume.
    virtual bool StartPlay();
    virtual bool Noop() { return false; }
    // Pauses or resumes by the cached status; false when that status is neither stopped, playing nor paused.
    virtual bool PlayPause();
    virtual bool Stop();
    virtual bool Forward();
    virtual bool Rewind();
    // Five steps up or down, kept within 0..100; false at the limit or when the volume cannot be read.
    virtual bool VolumeUp();
    virtual bool VolumeDown();
    virtual bool ReloadList(std::uint32_t value);
    virtual bool ReloadListPlay(std::uint32_t value);
    // Each reads one published text into buffer (capacity in characters); true when it was read.
    virtual bool GetTitle(char16_t* buffer, std::uint32_t capacity);
    virtual bool GetAlbum(char16_t* buffer, std::uint32_t capacity);
    virtual bool GetArtist(char16_t* buffer, std::uint32_t capacity);
    // True when "position" was read into seconds.
    virtual bool GetCurTrackPosition(std::uint32_t* seconds);
    virtual bool SetTimePos(std::uint32_t seconds);
    // True when "duration" was read into seconds. Safe on any thread.
    virtual bool GetCurTrackDuration(std::uint32_t* seconds);
    virtual std::uint32_t GetVolume();
    virtual bool ToggleSettingFlag();
    virtual bool GetSettingFlag();
    virtual bool GetForward();
    virtual bool GetRewind();
    // "nowplaying_index", 0 when it cannot be read.
    virtual std::uint32_t GetCurTrackIndex();
    virtual bool SetCurTrackIndex(std::uint32_t index);
    virtual MP_REPEAT_STATUS GetRepeat();
    virtual bool SetRepeat(MP_REPEAT_STATUS repeat);
    virtual bool GetShuffle();
    virtual bool SetShuffle(bool shuffle);
    virtual bool EditPlaylist(std::uint32_t playlistId);
    virtual bool AddPlaylist();
    virtual bool DeletePlaylist(std::uint32_t playlistId);
    virtual bool RenamePlaylist(std::uint32_t playlistId);
    virtual bool CopytoPlaylist(std::uint32_t playlistId);
    virtual bool AddtoPlaylist(const char16_t* text);
    virtual bool Activated();
    virtual bool OpenSonviaMusic() { return false; }
    virtual bool OpenSonviaMusic_by_Artist(const char16_t*) { return false; }
    // Reads the four labels for missing tags (kLabelCapacity each); whether the last, the composer's, was read.
    virtual bool GetUnknownLabels(char16_t* artist, char16_t* album, char16_t* genre, char16_t* composer);

private:
    platform::HWND launchOwner_;
};

}  // namespace Parvel::Services::Media
