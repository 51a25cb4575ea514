#pragma once
// Between the song tables' record structures and the music database's records.

#include "library/MusicRecords.h"
#include "songs/Database.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Parvel::database {

// The songs fields a song list reads: path, album, title, artist, genre, composer, state, track (for the
// views' order only) and art path.
inline constexpr std::uint32_t kSongMask = 0x77E;
// The now-playing fields: all for writing, all but the position for reading (view 2).
inline constexpr std::uint32_t kNowPlayingWriteMask = 254;
inline constexpr std::uint32_t kNowPlayingReadMask = 252;
// The playlist fields: name, kind, id, path (view 3).
inline constexpr std::uint32_t kPlaylistMask = 30;

// A song of a record of kSongMask.
std::shared_ptr<MusicInfo> SongOfRecord(const void* record);
// A song of a now-playing record of kNowPlayingReadMask, and its play-order value.
std::shared_ptr<MusicInfo> NowPlayingSongOfRecord(const void* record, std::int32_t* playOrder);
// A playlist of a record of kPlaylistMask, and its id.
std::shared_ptr<PlaylistInfo> PlaylistOfRecord(const void* record, std::int32_t* id);
// The first field of a record, as the group views give a name.
BString NameOfRecord(const void* record);

// Packed now-playing records of kNowPlayingWriteMask, one per song: position, path, play-order value, album,
// title, artist, art path. The texts point into the songs, which must outlive the records.
class NowPlayingRecords {
public:
    NowPlayingRecords(const std::vector<std::shared_ptr<MusicInfo>>& songs, const std::vector<std::int32_t>& playOrder);
    Services::Media::InsertRequest request() const;

private:
    std::uint32_t recordSize_;
    std::vector<unsigned char> bytes_;
    std::uint32_t count_;
};

// The id a playlist key names: the decimal digits after its first two characters (0 without digits).
std::int32_t PlaylistIdOfKey(const BString& key);

}  // namespace Parvel::database
