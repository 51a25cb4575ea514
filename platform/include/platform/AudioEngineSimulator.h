#pragma once
// The audio program as a simulated device program. While a simulator lives, launching "\Windows\Melvane_eng.exe"
// starts it in this process (through the launch stand-in's in-process mapping): it opens its window of class
// "MELVANE_ENG", publishes its labels, volume, settings, storage cards and state (2 ready, 3 without songs)
// and a new "Media_update_tickcount" under the information key, and from then on runs every "command" written
// to that key over the now-playing table of its volume (by position, or by play order when shuffled),
// publishing the current song, "available", "nowplaying_index", "status" and "position". Commands 21-23 edit
// "user_playlist", and 20-25 renew "user_playlist_update_tickcount".
//
// Deterministic mode: commands wait until Step(); time moves only with AdvanceSeconds(); the window belongs to
// the thread that launched the program, which must also destroy the simulator. Live mode: a thread of the
// simulator owns the window, runs each command as it arrives and plays on by one second per second of the
// clock in force.

#include "platform/Types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::audio_engine_simulation {

inline constexpr const char16_t* kInformationKey = u"\\Software\\Orvo\\Melvane_Eng\\information";

enum class WindowFailure {
    None,      // the window opens at start
    NoWindow,  // the program never opens its window
    Late,      // the window opens windowDelayMilliseconds of clock time after start
};

struct Options {
    bool live = false;
    WindowFailure window = WindowFailure::None;
    DWORD windowDelayMilliseconds = 0;
    bool unreadableStatus = false;  // "status" is published with a type no DWORD read accepts
    DWORD volume = 50;
    std::u16string storageCards;  // the "available_storage_card" value: names each ended by ';'
    std::u16string unknownArtist = u"Unknown artist";
    std::u16string unknownAlbum = u"Unknown album";
    std::u16string unknownGenre = u"Unknown genre";
    std::u16string unknownComposer = u"Unknown composer";
    std::map<std::u16string, DWORD> durations;  // seconds by file path
    DWORD defaultDuration = 200;
};

class AudioEngine {
public:
    // Maps the program's image to this simulator until destruction.
    explicit AudioEngine(Options options = {});
    // Stops the program (its thread and window) and removes the mapping.
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Whether the program was launched.
    bool started() const;
    // Deterministic mode: waits for the registry changes made so far, then runs the commands they brought and
    // opens a late window that is due. Live mode: waits for the registry changes only.
    void Step();
    // Plays on by the seconds (deterministic mode; live mode does this itself).
    void AdvanceSeconds(DWORD seconds);
    // A companion program asks to play a file: "Media_searching", "Message_String", "assign_playmedia_path".
    void CompanionPlay(std::u16string_view path, std::u16string_view message);

private:
    class Program;
    std::unique_ptr<Program> program_;
};

}  // namespace platform::audio_engine_simulation
