#pragma once
// The music service's player status and repeat mode, and the one translation from the audio program's own
// state numbers into the player status.

#include <cstdint>
#include <optional>

namespace Parvel::Services::Media {

enum MP_STATUS : std::uint32_t {
    MP_STATUS_UNKNOWN = 0,
    MP_STATUS_SEARCHING = 1,
    MP_STATUS_STOPPED = 2,
    MP_STATUS_PLAYING = 3,
    MP_STATUS_PAUSED = 4,
    MP_STATUS_NOMUSIC = 5,
    MP_STATUS_CLOSE = 6,
    MP_STATUS_READY = 7,
};

enum MP_REPEAT_STATUS : std::uint32_t {
    MP_REPEAT_OFF = 0,
    MP_REPEAT_ON = 1,   // repeat all
    MP_REPEAT_ONE = 2,  // repeat one song
};

// The audio program's states as it publishes them in "status".
enum EngineState : std::uint32_t {
    kEngineUnknown = 0,
    kEngineSearching = 1,
    kEngineReady = 2,
    kEngineNoMusic = 3,
    kEnginePlaying = 4,
    kEnginePaused = 5,
    kEngineStopped = 6,
    kEngineClosed = 7,  // the program no longer serves this client
};

// The player status of an engine state; none for numbers of 8 and above.
constexpr std::optional<MP_STATUS> PlayerStatusOf(std::uint32_t engineState) {
    constexpr MP_STATUS kByState[] = {MP_STATUS_UNKNOWN, MP_STATUS_SEARCHING, MP_STATUS_READY,
                                      MP_STATUS_NOMUSIC, MP_STATUS_PLAYING,   MP_STATUS_PAUSED,
                                      MP_STATUS_STOPPED, MP_STATUS_CLOSE};
    if (engineState >= sizeof kByState / sizeof kByState[0]) return std::nullopt;
    return kByState[engineState];
}

// Bits of the audio program's "setting" value.
inline constexpr std::uint32_t kSettingFlag = 0x01;
inline constexpr std::uint32_t kSettingRepeatAll = 0x02;
inline constexpr std::uint32_t kSettingShuffle = 0x04;
inline constexpr std::uint32_t kSettingRepeatOne = 0x40;

// Bits of the audio program's "available" value.
inline constexpr std::uint32_t kNextSongAvailable = 0x01;
inline constexpr std::uint32_t kPreviousSongAvailable = 0x02;

}  // namespace Parvel::Services::Media
