#pragma once
// Between the song tables' record structures and the music database's records.

#include "library/MusicRecords.h"
#include "songs/Database.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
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

// One string per distinct text among the records of one read. A library repeats its artists, albums, genres,
// composers and art paths over many songs; a copy of a string shares its record, so the songs of a read share
// those texts instead of each allocating and later freeing its own, which is most of what reading costs.
class SharedTexts {
public:
    // The string of the zero-terminated text, made at its first occurrence.
    BString operator()(const char16_t* text);

private:
    // Keyed by each string's own units, which stay put while the string lives here unchanged.
    std::unordered_map<std::u16string_view, BString> texts_;
};

// A song of a record of kSongMask; its repeated texts come from texts.
std::shared_ptr<MusicInfo> SongOfRecord(const void* record, SharedTexts& texts);
// A song of a now-playing record of kNowPlayingReadMask, and its play-order value; as SongOfRecord.
std::shared_ptr<MusicInfo> NowPlayingSongOfRecord(const void* record, std::int32_t* playOrder, SharedTexts& texts);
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
