/*
 * Models the engine's playback as registry values, without producing sound. tracks_ holds the
 * now-playing list, sequence_ the order of play as indexes into it, step_ the place in that order
 * and position_ the seconds played. Commands and passing seconds change these and then publish the
 * result. There is no lock here, so callers must serialise their calls.
 */
#include "EnginePlayback.h"

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <algorithm>
#include <numeric>

namespace platform::audio {
namespace {

using audio_engine_simulation::kInformationKey;

// The program's own state numbers and "setting" bits.
constexpr DWORD kReady = 2, kNoMusic = 3, kPlaying = 4, kPaused = 5, kStopped = 6;
constexpr DWORD kSettingFlag = 0x01, kRepeatAll = 0x02, kShuffle = 0x04, kRepeatOne = 0x40;
constexpr DWORD kMaximumVolume = 100;

void Publish(const char16_t* name, DWORD value) { RegistrySetDWORD(HKEY_LOCAL_MACHINE, kInformationKey, name, value); }

void Publish(const char16_t* name, const std::u16string& text) {
    RegistrySetString(HKEY_LOCAL_MACHINE, kInformationKey, name, text.c_str());
}

// Read when the command runs, not when it was queued.
DWORD Argument() {
    DWORD value = 0;
    RegistryGetDWORD(HKEY_LOCAL_MACHINE, kInformationKey, u"command_value", &value);
    return value;
}

}  // namespace

void EnginePlayback::start() {
    Publish(u"Unknown_Artist_str", options_.unknownArtist);
    Publish(u"Unknown_Album_str", options_.unknownAlbum);
    Publish(u"Unknown_Genre_str", options_.unknownGenre);
    Publish(u"Unknown_Composer_str", options_.unknownComposer);
    Publish(u"volumn", std::min(options_.volume, kMaximumVolume));
    Publish(u"setting", setting_);
    Publish(u"available_storage_card", options_.storageCards);
    std::vector<std::u16string> storages{u"device"};
    // A card name counts only when a ';' follows it: "A;B;" gives device, A and B, while "A;B"
    // gives device and A.
    for (std::size_t start = 0, end; (end = options_.storageCards.find(u';', start)) != std::u16string::npos;
         start = end + 1) {
        storages.push_back(options_.storageCards.substr(start, end - start));
    }
    publishState(LibraryVolume::HasSongs(storages) ? kReady : kNoMusic);
    Publish(u"Media_update_tickcount", GetTickCount());
}

void EnginePlayback::command(DWORD word) {
    // The low 16 bits choose the command, so 0x00030001 also runs command 1.
    switch (word & 0xFFFF) {
        case 1:  // play
            // An already loaded list is kept, so playing after a pause goes on from the same song
            // and position.
            if (tracks_.empty()) reload();
            if (!tracks_.empty()) publishState(kPlaying);
            break;
        case 2:  // from the ready state: load the songs and play
            reload();
            select(0);
            if (!tracks_.empty()) publishState(kPlaying);
            break;
        case 3:
            if (state_ == kPlaying) publishState(kPaused);
            break;
        case 4:
            // Stopping rewinds the song but keeps its place in the sequence.
            position_ = 0;
            publishPosition();
            publishState(kStopped);
            break;
        case 5:
            // At the last song this wraps to the first under repeat-all and otherwise does
            // nothing. Adding to step_ rather than subtracting from size() keeps the test right
            // for an empty sequence.
            if (step_ + 1 < sequence_.size()) {
                select(step_ + 1);
            } else if ((setting_ & kRepeatAll) != 0 && !sequence_.empty()) {
                select(0);
            }
            break;
        case 7:
            if (step_ > 0) {
                select(step_ - 1);
            } else if ((setting_ & kRepeatAll) != 0 && !sequence_.empty()) {
                select(sequence_.size() - 1);
            }
            break;
        case 9:
            setting_ = Argument() != 0 ? setting_ | kSettingFlag : setting_ & ~kSettingFlag;
            Publish(u"setting", setting_);
            break;
        case 10: {
            // Remembers the track rather than the step, so the same song stays current in the new
            // order. With play orders 2, 0, 1 the shuffled sequence is 1, 2, 0, and track 0 moves
            // from step 0 to step 2. The position is kept.
            const std::size_t current = sequence_.empty() ? 0 : sequence_[step_];
            setting_ = Argument() != 0 ? setting_ | kShuffle : setting_ & ~kShuffle;
            Publish(u"setting", setting_);
            resequence();
            const auto found = std::find(sequence_.begin(), sequence_.end(), current);
            step_ = found == sequence_.end() ? 0 : static_cast<std::size_t>(found - sequence_.begin());
            publishSong();
            break;
        }
        case 11: {
            const DWORD repeat = Argument();
            // Both bits are cleared first so that the two repeat modes exclude each other;
            // arguments other than 1 and 2 leave repeat off.
            setting_ &= ~(kRepeatAll | kRepeatOne);
            if (repeat == 1) setting_ |= kRepeatAll;
            if (repeat == 2) setting_ |= kRepeatOne;
            Publish(u"setting", setting_);
            break;
        }
        case 13:
            Publish(u"volumn", std::min(Argument(), kMaximumVolume));
            break;
        case 17:
            if (!sequence_.empty()) {
                // A seek past the end is held to the song's duration; the next played second then
                // finishes the song.
                position_ = std::min(Argument(), durationOf(tracks_[sequence_[step_]]));
                publishPosition();
            }
            break;
        case 18: {
            const DWORD index = Argument();
            // The argument is an index into tracks_, as published in "nowplaying_index", and must
            // be translated to a step. An index not in the list is ignored.
            const auto found = std::find(sequence_.begin(), sequence_.end(), index);
            if (found != sequence_.end()) {
                select(static_cast<std::size_t>(found - sequence_.begin()));
                publishState(kPlaying);
            }
            break;
        }
        case 19:
            // Reloads and selects the first song but leaves the play state alone, unlike commands
            // 2 and 28.
            reload();
            select(0);
            break;
        case 28:
            reload();
            select(0);
            if (!tracks_.empty()) publishState(kPlaying);
            break;
        case 21:
            // The playlist tick is renewed after the change, so a reader woken by it finds the
            // change made.
            LibraryVolume::AddPlaylist();
            renewPlaylistTick();
            break;
        case 22:
            LibraryVolume::RenamePlaylist(static_cast<LONG>(Argument()));
            renewPlaylistTick();
            break;
        case 23:
            LibraryVolume::DeletePlaylist(static_cast<LONG>(Argument()));
            renewPlaylistTick();
            break;
        case 20:
        case 24:
        case 25:
            renewPlaylistTick();
            break;
        default:
            break;
    }
}

void EnginePlayback::advanceSeconds(DWORD seconds) {
    // The state is checked every second, so the loop ends early when the list runs out, and does
    // nothing while paused or stopped.
    for (DWORD second = 0; second < seconds && state_ == kPlaying; ++second) advanceOneSecond();
}

void EnginePlayback::assignPlayMediaPath(std::u16string_view path, std::u16string_view message) {
    Publish(u"Media_searching", 1);
    Publish(u"Message_String", std::u16string(message));
    // Published last, so the searching flag and the message are in place when the path changes.
    Publish(u"assign_playmedia_path", std::u16string(path));
}

void EnginePlayback::reload() {
    tracks_ = LibraryVolume::NowPlaying();
    resequence();
    // The old step could lie past the end of the new sequence.
    step_ = 0;
}

// Without shuffle the sequence is simply 0, 1, 2 and so on; with it, tracks of equal play order
// keep their list order. step_ is not adjusted here, so callers must set it afterwards.
void EnginePlayback::resequence() {
    sequence_.resize(tracks_.size());
    std::iota(sequence_.begin(), sequence_.end(), std::size_t{0});
    if ((setting_ & kShuffle) != 0) {
        std::stable_sort(sequence_.begin(), sequence_.end(), [this](std::size_t a, std::size_t b) {
            return tracks_[a].playOrder < tracks_[b].playOrder;
        });
    }
}

// The step must lie inside the sequence; 0 is also accepted for an empty one, where publishSong
// does nothing.
void EnginePlayback::select(std::size_t step) {
    step_ = step;
    position_ = 0;
    publishSong();
}

void EnginePlayback::advanceOneSecond() {
    if (sequence_.empty()) return;
    // A song of 3 seconds publishes positions 1 and 2, and the third second moves on. Repeat-one
    // is tested first, ahead of the next song and repeat-all.
    if (++position_ < durationOf(tracks_[sequence_[step_]])) {
        publishPosition();
        return;
    }
    if ((setting_ & kRepeatOne) != 0) {
        select(step_);
    } else if (step_ + 1 < sequence_.size()) {
        select(step_ + 1);
    } else if ((setting_ & kRepeatAll) != 0) {
        select(0);
    } else {
        // The end of the list goes back to the first song before stopping, so the next play
        // command starts from there.
        select(0);
        publishState(kStopped);
    }
}

DWORD EnginePlayback::durationOf(const NowPlayingTrack& track) const {
    const auto found = options_.durations.find(track.path);
    return found != options_.durations.end() ? found->second : options_.defaultDuration;
}

void EnginePlayback::publishState(DWORD state) {
    // The real state is kept even when the published status is a one-byte binary value instead of
    // a DWORD, so commands still behave normally.
    state_ = state;
    if (options_.unreadableStatus) {
        SimulateRegistryWrite(HKEY_LOCAL_MACHINE, kInformationKey, u"status", REG_BINARY, {0x01});
    } else {
        Publish(u"status", state);
    }
}

void EnginePlayback::publishSong() {
    if (sequence_.empty()) return;
    const NowPlayingTrack& track = tracks_[sequence_[step_]];
    Publish(u"title", track.title);
    Publish(u"artist", track.artist);
    Publish(u"album", track.album);
    Publish(u"duration", durationOf(track));
    const bool repeatAll = (setting_ & kRepeatAll) != 0;
    // Bit 1 says a next song can be reached, bit 2 a previous one. Without repeat-all, the first
    // of three songs gives 1, the middle 3 and the last 2; with it the value is 3 throughout.
    const DWORD available = ((step_ + 1 < sequence_.size() || repeatAll) ? 1u : 0u) |
                            ((step_ > 0 || repeatAll) ? 2u : 0u);
    Publish(u"available", available);
    Publish(u"nowplaying_index", static_cast<DWORD>(sequence_[step_]));
    publishPosition();
}

void EnginePlayback::publishPosition() { Publish(u"position", position_); }

void EnginePlayback::renewPlaylistTick() { Publish(u"user_playlist_update_tickcount", GetTickCount()); }

}  // namespace platform::audio
