#pragma once
// Orvo::Services::Launcher::PlayerController: the launcher pages' small remote control of the external audio
// program. It shows the current song's title, artist, length, remaining time, index and the program's state
// through watched values of the program's information key, and sends play, pause, next, previous and "load
// all songs" through the program's registry mailbox. UI thread only.

#include "Bstrlib/BString.h"
#include "Registry/RegistryKey.h"
#include "Registry/RegistryValue.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Orvo::Services::Launcher {

class PlayerController {
public:
    using TextValue = Parvel::Services::RegistryValue<Bstrlib::BString, Bstrlib::BString>;
    using TimeValue = Parvel::Services::RegistryValue<unsigned int, Bstrlib::BString>;
    using NumberValue = Parvel::Services::RegistryValue<unsigned int, unsigned int>;

    // The process's controller, made on the first call (a main dispatcher must be registered by then) and anew
    // after the application ended it (tarnwell::process_wide::EndAll).
    static PlayerController& Instance();

    PlayerController();
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    // Commands; each true when its command word was written.
    bool Play();
    bool Pause();
    bool PlayNextSong();
    bool PlayPreviousSong();
    bool LoadAllSongs();

    // Whether the program offers a next (bit 0 of "available") or a previous song (bit 1).
    bool IsNextSong() const;
    bool IsPrevSong() const;
    // Whether the program's window exists.
    bool IsAduioEngin() const;
    // Starts the program (whether or not it runs) and waits up to 50 polls of 100 ms for its window.
    bool LaunchAudio();

    // Writes the command word (the id, and the shared sequence counter in the high 16 bits) and flushes the
    // hive; false when the information key cannot be opened (the counter then stays) or the write fails.
    bool SetCommand(std::uint16_t id);

    TextValue& GetTitle() { return title_; }
    TextValue& GetArtistName() { return artist_; }
    // "-m:ss" of duration - position; "-0:00" while the position is past the duration.
    TimeValue& GetRemainTime() { return remainTime_; }
    // "m:ss" of the duration.
    TimeValue& GetDuration() { return duration_; }
    NumberValue& GetPlayingIndex() { return playingIndex_; }
    NumberValue& GetStatus() { return status_; }

    static void* s_pvSwigType;

private:
    boost::shared_ptr<RegistryKey> key_;
    TextValue title_;
    TextValue artist_;
    TimeValue remainTime_;
    TimeValue duration_;
    NumberValue playingIndex_;
    NumberValue status_;
};

}  // namespace Orvo::Services::Launcher
