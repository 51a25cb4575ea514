#pragma once
// The music service that page scripts see: one process-wide player that commands the audio program through the
// engine link, embeds the song database it hands to scripts, and turns what the program publishes into nine
// script events through fifteen registry watches.
//
// The watches are served on the notification broker's thread, which only formats the new value and posts one
// handler to the main dispatcher under a fresh request key; every handler and every operation runs on the UI
// thread. The process's player ends with the application (tarnwell::process_wide::EndAll): it closes its
// watches first (waiting for a callback in flight), so nothing new is posted, and handlers already queued find
// it gone and do nothing.

#include "audio/Melc.h"
#include "library/MusicDatabase.h"
#include "music/MusicPropertyInfo.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/event.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace Parvel::Services::Melvane {

using Media::MP_REPEAT_STATUS;
using Media::MP_STATUS;

class MusicPlayer final : public tarnwell::ScriptVisible, public std::enable_shared_from_this<MusicPlayer> {
public:
    static constexpr std::size_t kWatchCount = 15;

    // Registers one change notification; the broker's RegistryNotifyCallback unless a test injects failures.
    using WatchRegistrar = std::function<platform::HRESULT(platform::HKEY root, const char16_t* subKey,
                                                           const char16_t* valueName,
                                                           platform::REGISTRYNOTIFYCALLBACK callback,
                                                           platform::DWORD_PTR userData,
                                                           platform::HREGNOTIFY* notification)>;

    // The process's player, made on the first call (and anew after the application ended it) over the
    // process's engine link, whose launches name `launchOwner` as their owner window (used only by the call
    // that makes it).
    static MusicPlayer& Instance(platform::HWND launchOwner = nullptr);

    // Registers the watches in index order, stopping at the first that fails; takes the shuffle flag from the
    // engine link. Over the process's song tables unless given others.
    static std::shared_ptr<MusicPlayer> Create(Media::Melc& engine, WatchRegistrar registrar = {});
    static std::shared_ptr<MusicPlayer> Create(Media::Melc& engine, Media::SongTables& tables,
                                               WatchRegistrar registrar = {});
    // Closes the watches that were registered, then the events and the database go.
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Starts the audio program unless hooked and takes its labels for missing tags; false when already hooked.
    bool Launch();
    // Launches when not hooked, then asks the program; whether it serves us.
    bool Hook();
    bool IsHooked() { return engine_.IsHooked(); }
    bool ReloadList(std::uint32_t value) { return engine_.ReloadList(value); }
    bool ReloadListPlay(std::uint32_t value) { return engine_.ReloadListPlay(value); }
    database::MusicDatabase& Database() { return database_; }

    // Fields of the song at the index of the database's current music list; "" for an index it does not hold.
    BString GetSongTitle(std::int32_t index);
    BString GetSongArtist(std::int32_t index);
    BString GetSongAlbum(std::int32_t index);
    BString GetSongAlbumArt(std::int32_t index);
    BString GetSongFilePath(std::int32_t index);
    // Fills info from the song the program plays and its duration; song fields stay empty when the current
    // list does not hold the program's index. Always true.
    bool GetCurInfo(MusicPropertyInfo* info);

    void Activated() { engine_.Activated(); }
    // Each passes the playlist id that the key ("ID<id>") names.
    void EditPlaylist(const BString& key);
    void DeletePlaylist(const BString& key);
    void RenamePlaylist(const BString& key);
    void CopytoPlaylist(const BString& key);
    void AddPlaylist() { engine_.AddPlaylist(); }
    void AddtoPlaylist(const BString& text) { engine_.AddtoPlaylist(text.data()); }
    void OpenSonviaMusic() { engine_.OpenSonviaMusic(); }
    void OpenSonviaMusic_by_Artist(const BString& artist) { engine_.OpenSonviaMusic_by_Artist(artist.data()); }

    // Hook first, then the engine link's command.
    bool StartPlay();
    bool PlayPause();
    bool Stop();
    bool Forward();
    bool Rewind();
    bool SetTimePos(std::uint32_t seconds) { return engine_.SetTimePos(seconds); }

    MP_STATUS GetStatus() { return engine_.GetStatus(); }
    bool GetShuffle() { return engine_.GetShuffle(); }
    // Sets the database's flag, reshuffles (the current track first) or restores list order, then tells the
    // program.
    void SetShuffle(bool shuffle);
    MP_REPEAT_STATUS GetRepeat() { return engine_.GetRepeat(); }
    void SetRepeat(MP_REPEAT_STATUS repeat) { engine_.SetRepeat(repeat); }
    std::uint32_t GetCurTrackIndex() { return engine_.GetCurTrackIndex(); }
    void SetCurTrackIndex(std::uint32_t index) { engine_.SetCurTrackIndex(index); }
    // 0 when the value cannot be read.
    std::uint32_t GetCurTrackDuration();
    std::uint32_t GetCurTrackPosition();

    // Whether watch `index` is registered.
    bool IsWatching(std::size_t index) const { return index < kWatchCount && watches_[index].handle != nullptr; }

    // The broker's callback: hands the new value to the entry's player. Broker thread.
    static void OnEngineValueChanged(platform::HREGNOTIFY notification, platform::DWORD_PTR entry,
                                     const platform::BYTE* data, platform::UINT size);
    // Formats the new value (null data: deleted) of watch `index` and posts its handler; nothing for an index
    // above 14, deleted values, values of the wrong size, statuses outside 1-7 and empty texts. Any thread.
    void OnValueChanged(std::size_t index, const platform::BYTE* data, platform::UINT size);

    tarnwell::LuaEvent<BString, BString, double> onPositionChange;  // elapsed, remaining, fraction played
    tarnwell::LuaEvent<BString, std::uint32_t> onDurationChange;     // "-m:ss", seconds
    tarnwell::LuaEvent<MP_STATUS> onPlayStatusChange;
    tarnwell::LuaEvent<std::uint32_t> onPlayingIndexChange;
    tarnwell::LuaEvent<MP_REPEAT_STATUS, bool> onSettingChange;  // repeat, shuffle
    tarnwell::LuaEvent<> onListChange;
    tarnwell::LuaEvent<std::uint32_t> onMediaSearching;
    tarnwell::LuaEvent<BString> onMessageStr;
    tarnwell::LuaEvent<BString> onPlaySpecificMediaPath;

    static void* s_pvSwigType;

private:
    struct Watch {
        std::size_t index = 0;
        const char16_t* subKey = nullptr;
        const char16_t* valueName = nullptr;
        platform::HREGNOTIFY handle = nullptr;
        MusicPlayer* player = nullptr;
    };

    MusicPlayer(Media::Melc& engine, Media::SongTables* tables);
    void RegisterWatches(const WatchRegistrar& registrar);
    // Runs the handler on the UI thread if the player still lives then.
    void Post(std::function<void(MusicPlayer&)> handler);
    const database::MusicInfo* CurrentSong(std::int32_t index) const;

    void NotifyStatus(MP_STATUS status);
    void NotifySetting(MP_REPEAT_STATUS repeat, bool shuffle);
    void NotifyPlaySpecificMediaPath(const BString& path);

    Media::Melc& engine_;
    database::MusicDatabase database_;
    std::array<Watch, kWatchCount> watches_{};
};

}  // namespace Parvel::Services::Melvane
