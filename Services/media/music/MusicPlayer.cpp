/*
 * Links the audio program and page scripts in both directions. Values the program publishes in the
 * registry arrive at OnEngineValueChanged, are decoded by OnValueChanged and posted to the main
 * dispatcher, where a handler updates the engine link or the database and then raises a script
 * event. Commands run the other way: playback calls hook the program first if needed, then go to
 * the engine link. Song details come from the database's current list, not from the watched
 * values. Both paths share the hooked state kept by the engine link, which a close status clears.
 */
#include "music/MusicPlayer.h"

#include "DebugPrintf.h"
#include "audio/CommandMailbox.h"
#include "music/MusicConfig.h"
#include "platform/Text.h"
#include "tarnwell/ProcessWide.h"
#include "tarnwell/ThreadDispatcher.h"

#include <cstring>

namespace Parvel::Services::Melvane {

using Media::MP_REPEAT_OFF;
using Media::MP_REPEAT_ON;
using Media::MP_REPEAT_ONE;
using Media::MP_STATUS_CLOSE;

void* MusicPlayer::s_pvSwigType = nullptr;

namespace {

struct WatchedValue {
    const char16_t* subKey;
    const char16_t* valueName;
};

// The position in this table is the index a watch reports, so the order must match WatchIndex
// below. The names are matched as registry value names, so a respelled entry would watch a
// different value.
constexpr WatchedValue kWatchedValues[MusicPlayer::kWatchCount] = {
    {Media::kInformationKey, u"status"},
    {Media::kInformationKey, u"position"},
    {Media::kInformationKey, u"duration"},
    {Media::kInformationKey, u"album"},
    {Media::kInformationKey, u"artist"},
    {Media::kInformationKey, u"title"},
    {Media::kInformationKey, u"available"},
    {Media::kInformationKey, u"volumn"},
    {Media::kInformationKey, u"setting"},
    {Media::kInformationKey, u"nowplaying_index"},
    {Media::kInformationKey, u"user_playlist_update_tickcount"},
    {Media::kInformationKey, u"Media_update_tickcount"},
    {Media::kInformationKey, u"Media_searching"},
    {Media::kInformationKey, u"Message_String"},
    {kMusicSettingsKey, u"assign_playmedia_path"},
};

// Positions in kWatchedValues that OnValueChanged acts on. Inserting a row in the table shifts
// each later number here. Positions 3 to 7 have no name because no case handles them.
enum WatchIndex : std::size_t {
    kStatus = 0,
    kPosition = 1,
    kDuration = 2,
    kSetting = 8,
    kPlayingIndex = 9,
    kPlaylistTicks = 10,
    kMediaTicks = 11,
    kMediaSearching = 12,
    kMessageString = 13,
    kPlayMediaPath = 14,
};

BString ToBString(const std::u16string& text) { return BString(text.data(), static_cast<std::int32_t>(text.size())); }

// The DWORD of a notification; none for data of another size.
bool ReadDword(const platform::BYTE* data, platform::UINT size, std::uint32_t* value) {
    // The exact size test keeps the copy from reading past a short value; memcpy is used because
    // the bytes need not be aligned for a 32-bit read.
    if (data == nullptr || size != sizeof(std::uint32_t)) return false;
    std::memcpy(value, data, sizeof *value);
    return true;
}

// The text of a REG_SZ notification, up to its first zero unit (an odd last byte is dropped).
BString ReadText(const platform::BYTE* data, platform::UINT size) {
    std::u16string text(size / sizeof(char16_t), u'\0');
    if (!text.empty()) std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
    // Works whether or not the stored data includes its terminator: the text is cut at the first
    // zero if there is one and otherwise kept whole.
    const std::size_t end = text.find(u'\0');
    if (end != std::u16string::npos) text.resize(end);
    return ToBString(text);
}

// Null means the status has no trace line; the caller then skips the trace but still posts the
// status.
const char16_t* StateTrace(MP_STATUS status) {
    switch (status) {
        case Media::MP_STATUS_READY:
            return u"<-- READY -->";
        case Media::MP_STATUS_PLAYING:
            return u"<-- PLAYING -->";
        case Media::MP_STATUS_PAUSED:
            return u"<-- PAUSED -->";
        case Media::MP_STATUS_STOPPED:
            return u"<-- STOPPED -->";
        case MP_STATUS_CLOSE:
            return u"<-- UNHOOKED!!! -->";
        default:
            return nullptr;
    }
}

// The id a playlist key names: the text from its third character on, read as _wtol reads a number.
std::uint32_t PlaylistId(const BString& key) {
    // "ID12" gives 12, and "ID 7b" gives 7, since leading blanks are skipped and reading stops at
    // the first non-digit. A key without digits after its second character gives 0.
    const std::u16string_view text = View(key);
    if (text.size() <= 2) return 0;
    std::size_t at = 2;
    while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
    bool negative = false;
    // Either sign is consumed, but only a minus sets the flag. The result stays unsigned, so
    // "ID-3" becomes 4294967293.
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
    std::uint32_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) value = value * 10 + (text[at] - u'0');
    return negative ? 0u - value : value;
}

// Ends with the application, whose teardown runs the process-wide endings while its dispatcher and the
// registry broker still live (or with the exit-time destructors in a process without one).
tarnwell::process_wide::Holder<std::shared_ptr<MusicPlayer>>& ProcessPlayer() {
    static tarnwell::process_wide::Holder<std::shared_ptr<MusicPlayer>> player;
    return player;
}

Media::Melc& ProcessEngine(platform::HWND launchOwner) {
    // Built once with the owner window of the first call. It is not in the process-wide holder, so
    // a player made after an earlier one ended gets this same link.
    static Media::Melc engine(launchOwner);
    return engine;
}

}  // namespace

MusicPlayer& MusicPlayer::Instance(platform::HWND launchOwner) {
    // The engine link outlives every player made over it.
    Media::Melc& engine = ProcessEngine(launchOwner);
    return *ProcessPlayer().Get([&engine] { return Create(engine); });
}

std::shared_ptr<MusicPlayer> MusicPlayer::Create(Media::Melc& engine, WatchRegistrar registrar) {
    // The shared pointer must own the player before any watch is registered: a callback may come
    // at once, and Post relies on weak_from_this, which is empty until then.
    std::shared_ptr<MusicPlayer> player(new MusicPlayer(engine, nullptr));
    player->RegisterWatches(registrar);
    return player;
}

std::shared_ptr<MusicPlayer> MusicPlayer::Create(Media::Melc& engine, Media::SongTables& tables,
                                                 WatchRegistrar registrar) {
    std::shared_ptr<MusicPlayer> player(new MusicPlayer(engine, &tables));
    player->RegisterWatches(registrar);
    return player;
}

// The engine is held by reference, so it must outlive the player. Null tables select the
// database's default constructor.
MusicPlayer::MusicPlayer(Media::Melc& engine, Media::SongTables* tables)
    : engine_(engine), database_(tables != nullptr ? database::MusicDatabase(*tables) : database::MusicDatabase()) {}

void MusicPlayer::RegisterWatches(const WatchRegistrar& registrar) {
    // An empty registrar, which is the default argument, tests false and is replaced by the
    // broker's function. The reference keeps the chosen function alive for the whole loop.
    const WatchRegistrar& registerWatch = registrar ? registrar : WatchRegistrar(&platform::RegistryNotifyCallback);
    for (std::size_t index = 0; index < kWatchCount; ++index) {
        Watch& watch = watches_[index];
        // Filled in before registration because the callback receives this entry's address and may
        // read its index and player on the broker's thread straight away. The address stays valid
        // since the array is a member and the player cannot be copied.
        watch = Watch{index, kWatchedValues[index].subKey, kWatchedValues[index].valueName, nullptr, this};
        platform::HREGNOTIFY handle = nullptr;
        if (registerWatch(platform::HKEY_LOCAL_MACHINE, watch.subKey, watch.valueName, &OnEngineValueChanged,
                          reinterpret_cast<platform::DWORD_PTR>(&watch), &handle) < 0) {
            // The entries not reached keep a null handle, so IsWatching answers false for them and
            // the destructor passes over them.
            break;
        }
        watch.handle = handle;
    }
    // Runs even if registration stopped early, so the database starts with the engine's shuffle
    // flag whichever watches are open.
    database_.SetShuffled(engine_.GetShuffle());
}

MusicPlayer::~MusicPlayer() {
    // Must come before the members go, because callbacks use the entries, the engine link and the
    // player itself. A callback still running here can post, but its weak reference has already
    // expired, so the handler does nothing.
    for (Watch& watch : watches_) {
        if (watch.handle != nullptr && platform::RegistryCloseNotification(watch.handle) >= 0) watch.handle = nullptr;
    }
    RevokeScriptHandles();
}

void MusicPlayer::Post(std::function<void(MusicPlayer&)> handler) {
    // A fresh key for every post: the player's handlers are never cancelled as a group; one that runs after the
    // player is gone finds the weak reference empty. Posted while the dispatcher is held registered, as the
    // application may be ending it meanwhile.
    CThreadDispatcher::PostToMainDispatcher([player = weak_from_this(), handler = std::move(handler)] {
        // The locked pointer keeps the player alive until the handler returns, even if the last
        // other owner lets go meanwhile.
        if (const std::shared_ptr<MusicPlayer> alive = player.lock()) handler(*alive);
    });
}

void MusicPlayer::OnEngineValueChanged(platform::HREGNOTIFY, platform::DWORD_PTR entry, const platform::BYTE* data,
                                       platform::UINT size) {
    // The entry is the Watch address given at registration. Its raw player pointer holds because
    // the destructor closes the watches before the player's memory goes.
    const Watch* watch = reinterpret_cast<const Watch*>(entry);
    if (watch == nullptr || watch->player == nullptr) return;
    watch->player->OnValueChanged(watch->index, data, size);
}

// Each case decodes the data here and captures the results by value, because the handler runs
// later, on another thread. Events are not raised directly from this method.
void MusicPlayer::OnValueChanged(std::size_t index, const platform::BYTE* data, platform::UINT size) {
    if (index >= kWatchCount || data == nullptr) return;
    MusicPlayer& player = *this;
    std::uint32_t value = 0;
    switch (index) {
        case kStatus: {
            if (!ReadDword(data, size, &value) || value < 1) return;
            const std::optional<MP_STATUS> status = Media::PlayerStatusOf(value);
            // Zero was dropped above, and here a number with no matching status is dropped, so
            // NotifyStatus receives only converted values.
            if (!status) return;
            if (const char16_t* trace = StateTrace(*status)) DebugPrintf(trace);
            player.Post([status = *status](MusicPlayer& self) { self.NotifyStatus(status); });
            return;
        }
        case kPosition: {
            if (!ReadDword(data, size, &value)) return;
            const std::uint32_t position = value;
            std::uint32_t duration = 0;
            // An unreadable duration counts as 0, so any position above 0 then takes the blank
            // path below.
            if (!player.engine_.GetCurTrackDuration(&duration)) duration = 0;
            BString elapsed, remaining;
            double fraction = 0;
            // The difference wraps when the position is past the end, and the signed test catches
            // it. Position 75 of 200 leaves 125: "1:15", "-2:05" and 0.375. Position 201 of 200
            // gives -1, so both texts stay empty and the fraction 0, yet the event is still
            // raised.
            const std::uint32_t left = duration - position;
            if (static_cast<std::int32_t>(left) >= 0) {
                elapsed = ToBString(platform::Format(u"%u:%02u", position / 60, position % 60));
                remaining = ToBString(platform::Format(u"-%u:%02u", left / 60, left % 60));
                // Position 0 with duration 0 reaches this line, so the test avoids dividing zero
                // by zero.
                fraction = duration == 0 ? 0.0 : static_cast<double>(position) / duration;
            }
            player.Post([elapsed, remaining, fraction](MusicPlayer& self) {
                self.onPositionChange.Invoke(elapsed, remaining, fraction);
            });
            return;
        }
        case kDuration: {
            if (!ReadDword(data, size, &value)) return;
            // A length of 200 seconds gives "-3:20", the same text the position event shows as
            // remaining at position 0.
            const BString text = ToBString(platform::Format(u"-%u:%02u", value / 60, value % 60));
            player.Post([text, value](MusicPlayer& self) { self.onDurationChange.Invoke(text, value); });
            return;
        }
        case kSetting: {
            if (!ReadDword(data, size, &value)) return;
            // Repeat-all is tested first, so it wins if both repeat bits are set.
            const MP_REPEAT_STATUS repeat = (value & Media::kSettingRepeatAll) != 0   ? MP_REPEAT_ON
                                            : (value & Media::kSettingRepeatOne) != 0 ? MP_REPEAT_ONE
                                                                                       : MP_REPEAT_OFF;
            const bool shuffle = (value & Media::kSettingShuffle) != 0;
            player.Post([repeat, shuffle](MusicPlayer& self) { self.NotifySetting(repeat, shuffle); });
            return;
        }
        case kPlayingIndex:
            if (!ReadDword(data, size, &value)) return;
            player.Post([value](MusicPlayer& self) { self.onPlayingIndexChange.Invoke(value); });
            return;
        // Both counters only signal that a list changed; their number is not read, so the data's
        // size does not matter here.
        case kPlaylistTicks:
        case kMediaTicks:
            player.Post([](MusicPlayer& self) { self.onListChange.Invoke(); });
            return;
        case kMediaSearching:
            if (!ReadDword(data, size, &value)) return;
            player.Post([value](MusicPlayer& self) { self.onMediaSearching.Invoke(value); });
            return;
        case kMessageString: {
            const BString text = ReadText(data, size);
            if (text.length() == 0) return;
            player.Post([text](MusicPlayer& self) { self.onMessageStr.Invoke(text); });
            return;
        }
        // Goes through NotifyPlaySpecificMediaPath rather than straight to the event, because the
        // program has to be hooked first.
        case kPlayMediaPath: {
            const BString path = ReadText(data, size);
            if (path.length() == 0) return;
            player.Post([path](MusicPlayer& self) { self.NotifyPlaySpecificMediaPath(path); });
            return;
        }
        // Album, artist, title, available and volumn changes end here and raise no event.
        // GetCurInfo takes the song's fields from the database instead.
        default:
            return;
    }
}

// The engine link is updated before the event, so a script that calls back into the player from
// its handler meets the new state. After a close, the cleared hooked flag makes the next playback
// command hook, and so launch, again.
void MusicPlayer::NotifyStatus(MP_STATUS status) {
    engine_.SetStatus(status);
    if (status == MP_STATUS_CLOSE) engine_.SetHooked(false);
    onPlayStatusChange.Invoke(status);
}

// Only records the flag: the list is not reshuffled and nothing is sent back to the engine, so a
// setting reported by the program is not echoed to it. SetShuffle does both.
void MusicPlayer::NotifySetting(MP_REPEAT_STATUS repeat, bool shuffle) {
    database_.SetShuffled(shuffle);
    onSettingChange.Invoke(repeat, shuffle);
}

void MusicPlayer::NotifyPlaySpecificMediaPath(const BString& path) {
    // The result is not checked; scripts get the path even if hooking fails.
    Hook();
    onPlaySpecificMediaPath.Invoke(path);
}

// True means a launch was requested, not that the program came up, as the engine's call is not
// checked.
bool MusicPlayer::Launch() {
    if (engine_.IsHooked()) return false;
    engine_.Launch();
    // Zeroed buffers make a label that is not filled in an empty text rather than stray
    // characters.
    char16_t artist[Media::Melc::kLabelCapacity] = {};
    char16_t album[Media::Melc::kLabelCapacity] = {};
    char16_t genre[Media::Melc::kLabelCapacity] = {};
    char16_t composer[Media::Melc::kLabelCapacity] = {};
    engine_.GetUnknownLabels(artist, album, genre, composer);
    database_.SetUnknownLabels(artist, album, genre, composer);
    return true;
}

bool MusicPlayer::Hook() {
    // Skips the launch and the label reading when hooked, but the engine is asked in either case
    // and its answer is returned.
    if (!engine_.IsHooked()) Launch();
    return engine_.Hook();
}

// The result is a borrowed pointer: use it at once and do not store it, since a change of the list
// may drop the record. Null means no such song.
const database::MusicInfo* MusicPlayer::CurrentSong(std::int32_t index) const {
    // Without this test, -1 would turn into index 4294967295 in the cast below.
    if (index < 0) return nullptr;
    const database::QueryResultPtr<database::MusicInfo> list = database_.GetCurMusicList();
    const std::shared_ptr<database::MusicInfo> song = list->GetItemHandle(static_cast<std::uint32_t>(index));
    // The list shares its records with the database, which keeps them while the list is unchanged.
    return song.get();
}

// This and the four getters after it look the song up afresh on each call, so the same index can
// name another song once the list changes.
BString MusicPlayer::GetSongTitle(std::int32_t index) {
    const database::MusicInfo* song = CurrentSong(index);
    return song != nullptr ? song->Title : BString();
}

BString MusicPlayer::GetSongArtist(std::int32_t index) {
    const database::MusicInfo* song = CurrentSong(index);
    return song != nullptr ? song->Artist : BString();
}

BString MusicPlayer::GetSongAlbum(std::int32_t index) {
    const database::MusicInfo* song = CurrentSong(index);
    return song != nullptr ? song->Album : BString();
}

BString MusicPlayer::GetSongAlbumArt(std::int32_t index) {
    const database::MusicInfo* song = CurrentSong(index);
    return song != nullptr ? song->ArtPath : BString();
}

BString MusicPlayer::GetSongFilePath(std::int32_t index) {
    const database::MusicInfo* song = CurrentSong(index);
    return song != nullptr ? song->FilePath : BString();
}

bool MusicPlayer::GetCurInfo(MusicPropertyInfo* info) {
    if (info == nullptr) return true;
    const std::uint32_t track = engine_.GetCurTrackIndex();
    // CurrentSong takes a signed index, so a track number above INT32_MAX is treated as no song
    // instead of being cast to a negative one.
    if (const database::MusicInfo* song =
            track <= static_cast<std::uint32_t>(INT32_MAX) ? CurrentSong(static_cast<std::int32_t>(track)) : nullptr) {
        info->Title = song->Title;
        info->Artist = song->Artist;
        info->Album = song->Album;
        info->Genre = song->Genre;
        info->Composer = song->Composer;
        info->Location = song->FilePath;
    } else {
        // Clears all six fields, so an info object that is reused does not keep the previous
        // song's details.
        info->Title = info->Artist = info->Album = info->Genre = info->Composer = info->Location = BString();
    }
    const auto duration = static_cast<std::int32_t>(GetCurTrackDuration());
    // Minutes are not carried into hours: 245 seconds give "04:05" and 3725 give "62:05". An
    // unreadable duration gives "00:00".
    info->Length = ToBString(platform::Format(u"%02d:%02d", duration / 60, duration % 60));
    return true;
}

// Like the three methods below, passes id 0 when the key holds no number.
void MusicPlayer::EditPlaylist(const BString& key) { engine_.EditPlaylist(PlaylistId(key)); }
void MusicPlayer::DeletePlaylist(const BString& key) { engine_.DeletePlaylist(PlaylistId(key)); }
void MusicPlayer::RenamePlaylist(const BString& key) { engine_.RenamePlaylist(PlaylistId(key)); }
void MusicPlayer::CopytoPlaylist(const BString& key) { engine_.CopytoPlaylist(PlaylistId(key)); }

// Hook's result is ignored here and in the four commands below: the command is sent anyway, and
// the engine's answer to it is what the caller gets.
bool MusicPlayer::StartPlay() {
    if (!engine_.IsHooked()) Hook();
    return engine_.StartPlay();
}

bool MusicPlayer::PlayPause() {
    if (!engine_.IsHooked()) Hook();
    return engine_.PlayPause();
}

bool MusicPlayer::Stop() {
    if (!engine_.IsHooked()) Hook();
    return engine_.Stop();
}

bool MusicPlayer::Forward() {
    if (!engine_.IsHooked()) Hook();
    return engine_.Forward();
}

bool MusicPlayer::Rewind() {
    if (!engine_.IsHooked()) Hook();
    return engine_.Rewind();
}

void MusicPlayer::SetShuffle(bool shuffle) {
    database_.SetShuffled(shuffle);
    if (shuffle) {
        database_.ShuffleNowPlayingList(static_cast<std::int32_t>(engine_.GetCurTrackIndex()));
    } else {
        database_.ResetPlayOrder();
    }
    // No event is raised here; onSettingChange is invoked in NotifySetting, when the setting watch
    // reports a change.
    engine_.SetShuffle(shuffle);
}

std::uint32_t MusicPlayer::GetCurTrackDuration() {
    std::uint32_t seconds = 0;
    // On failure 0 is returned explicitly, whatever the call may have left in seconds.
    return engine_.GetCurTrackDuration(&seconds) ? seconds : 0;
}

std::uint32_t MusicPlayer::GetCurTrackPosition() {
    std::uint32_t seconds = 0;
    return engine_.GetCurTrackPosition(&seconds) ? seconds : 0;
}

}  // namespace Parvel::Services::Melvane
