#pragma once
// What the simulated audio program reads and edits of its own library volume: the now-playing table, whether
// any storage holds a song, and the user playlists. Each call mounts the volume for its own duration, so the
// program sees the music service's latest writes.

#include "platform/Types.h"

#include <string>
#include <vector>

namespace platform::audio {

struct NowPlayingTrack {
    LONG position = 0;   // index in the now-playing list
    LONG playOrder = 0;  // rank in the shuffled play order
    std::u16string path, album, title, artist;
};

class LibraryVolume {
public:
    // The now-playing records by position; empty when the volume or the table is missing.
    static std::vector<NowPlayingTrack> NowPlaying();
    // Whether the songs table of any of the storages holds a record.
    static bool HasSongs(const std::vector<std::u16string>& storages);
    // The user playlist edits; each false when the volume or the table is missing.
    static bool AddPlaylist();
    static bool RenamePlaylist(LONG id);
    static bool DeletePlaylist(LONG id);
};

}  // namespace platform::audio
