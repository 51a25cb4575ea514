#pragma once
// The simulated audio program's player: the now-playing list in play sequence, the current song and its
// elapsed time, and the settings; every change is published to the information key as the program would.
// Not thread-safe: the simulator serialises every call.

#include "platform/AudioEngineSimulator.h"
#include "LibraryVolume.h"

#include <cstddef>
#include <vector>

namespace platform::audio {

class EnginePlayback {
public:
    explicit EnginePlayback(const audio_engine_simulation::Options& options) : options_(options) {}

    // Seeds the labels, volume, settings and storage-card list, and the ready (or no-music) state.
    void start();
    // Runs one command word with the arguments the mailbox holds now.
    void command(DWORD word);
    // Plays on by the seconds: songs end and the next begins as the settings say.
    void advanceSeconds(DWORD seconds);
    // What a companion program's request to play a file publishes.
    void assignPlayMediaPath(std::u16string_view path, std::u16string_view message);

private:
    void reload();
    void resequence();
    void select(std::size_t step);
    void advanceOneSecond();
    DWORD durationOf(const NowPlayingTrack& track) const;
    void publishState(DWORD state);
    void publishSong();
    void publishPosition();
    void renewPlaylistTick();

    audio_engine_simulation::Options options_;
    std::vector<NowPlayingTrack> tracks_;  // by position
    std::vector<std::size_t> sequence_;     // positions in play order
    std::size_t step_ = 0;                  // index into sequence_
    DWORD state_ = 0;
    DWORD position_ = 0;
    DWORD setting_ = 0;
};

}  // namespace platform::audio
