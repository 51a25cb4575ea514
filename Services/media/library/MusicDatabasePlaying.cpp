// The music database's now-playing list, album-art runs and user playlists.

#include "library/MusicDatabase.h"

#include "library/MusicQueryResult.h"
#include "library/MusicRandom.h"
#include "library/SongRecords.h"
#include "songs/SongTables.h"

#include "platform/Files.h"

#include <algorithm>
#include <utility>

namespace Parvel::database {
namespace {

using Services::Media::SongQuery;

constexpr std::uint32_t kNowPlayingView = 2;
constexpr std::uint32_t kPlaylistsView = 3;

// A failed attribute lookup counts as no file, and so does a directory.
bool FileExists(const BString& path) {
    const auto attributes = platform::GetFileAttributes(Bstrlib::View(path));
    return attributes.ok() && !attributes->isDirectory;
}

}  // namespace

bool MusicDatabase::SetPlayingList() {
    // Refused before the table is touched, so an empty list does not wipe the stored one.
    if (m_CurMusicList->empty()) return false;
    const NowPlayingRecords records(m_CurMusicList->all(), m_PlayOrder);
    ready();
    Services::Media::InsertRequest request = records.request();
    return tables_.replace(request) == Services::Media::kSuccess;
}

bool MusicDatabase::SelectPlayingList() {
    SongQuery query(kNowPlayingView, kNowPlayingReadMask);
    ready();
    if (tables_.query(query) != Services::Media::kSuccess) return false;
    // Cleared only once the query has succeeded; on failure the order, the count and the current
    // list all stay. Afterwards list and order are filled from the same records and match index by
    // index.
    m_PlayOrder.clear();
    m_NowPlayingCount = query.recordCount;
    std::vector<std::shared_ptr<MusicInfo>> songs;
    songs.reserve(query.recordCount);
    SharedTexts texts;
    for (std::uint32_t i = 0; i < query.recordCount; ++i) {
        std::int32_t playOrder = 0;
        songs.push_back(NowPlayingSongOfRecord(query.records[i], &playOrder, texts));
        m_PlayOrder.push_back(playOrder);
    }
    m_CurMusicList = std::make_shared<SongList>(std::move(songs));
    return true;
}

// Shuffles the order as it stands, not the list order, by exchanging pairs. Exchanges only move
// values, so no play position is lost or doubled. The result is also written to the now-playing
// table, and the return value is that of the write.
bool MusicDatabase::ShuffleNowPlayingList(std::int32_t index) {
    const std::size_t n = m_PlayOrder.size();
    if (n < 3) return true;
    for (std::size_t swaps = 0; swaps < n / 2;) {
        const std::size_t a = MusicRandom() % n, b = MusicRandom() % n;
        // Drawing the same place twice does not count as a swap, so n / 2 real exchanges take
        // place. This loop could not end with a single song, which the check for fewer than three
        // excludes.
        if (a == b) continue;
        std::swap(m_PlayOrder[a], m_PlayOrder[b]);
        ++swaps;
    }
    // Value 0 marks the song played first. With the order {2, 0, 1} and index 2, the zero is found
    // at 1 and the exchange gives {2, 1, 0}. If no entry is 0, the search yields n and the guard
    // below skips the exchange.
    const std::size_t first = static_cast<std::size_t>(std::find(m_PlayOrder.begin(), m_PlayOrder.end(), 0) -
                                                       m_PlayOrder.begin());
    // An index outside the list names no song to put first: the shuffle stands without the exchange.
    if (index >= 0 && static_cast<std::size_t>(index) < n && first < n) {
        std::swap(m_PlayOrder[static_cast<std::size_t>(index)], m_PlayOrder[first]);
    }
    return SetPlayingList();
}

std::int32_t MusicDatabase::GetIndexForShuffle(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_PlayOrder.size()) return -1;
    return m_PlayOrder[static_cast<std::size_t>(index)];
}

// Inverts m_PlayOrder, which maps a song to its play position. For {2, 0, 1} song 1 plays first,
// then song 2, then song 0, so the result is {1, 2, 0}. Each entry is below n, so callers index
// the list with it unchecked.
std::vector<std::size_t> MusicDatabase::listPositionsInPlayOrder() const {
    const std::size_t n = m_CurMusicList->size();
    std::vector<std::size_t> positions(n);
    for (std::size_t p = 0; p < n; ++p) positions[p] = p;
    if (!m_Shuffled) return positions;
    // The first list position holding each play-order value; a value no song holds keeps its own position.
    std::vector<bool> found(n, false);
    for (std::size_t s = 0; s < m_PlayOrder.size() && s < n; ++s) {
        const std::int32_t value = m_PlayOrder[s];
        // Orders read from the table may hold values that are negative, too large or repeated. {1,
        // 1, 7} gives {0, 0, 2}: the first 1 counts, the second 1 and the 7 are skipped.
        if (value < 0 || static_cast<std::size_t>(value) >= n || found[static_cast<std::size_t>(value)]) continue;
        found[static_cast<std::size_t>(value)] = true;
        positions[static_cast<std::size_t>(value)] = s;
    }
    return positions;
}

QueryResultPtr<MusicInfo> MusicDatabase::GetCurAlbumArtList() {
    if (m_CurMusicList->empty()) return MakeMusicQueryResult<MusicInfo>();
    const std::vector<std::size_t> positions = listPositionsInPlayOrder();
    const std::uint32_t n = static_cast<std::uint32_t>(positions.size());
    // Starting with the first song means position 0 can't open a new run, so p - 1 below does not
    // wrap around.
    std::vector<std::shared_ptr<MusicInfo>> firsts{(*m_CurMusicList)[positions[0]]};
    BString current = firsts.front()->ArtPath;
    m_AlbumArtRanges.clear();
    std::uint32_t start = 0;
    for (std::uint32_t p = 0; p < n; ++p) {
        const std::shared_ptr<MusicInfo>& song = (*m_CurMusicList)[positions[p]];
        // Only neighbours are compared: art A, A, B, A gives three runs, (0,1), (2,2) and (3,3).
        // Entry k of the result belongs to run k.
        if (song->ArtPath == current) continue;
        firsts.push_back(song);
        current = song->ArtPath;
        m_AlbumArtRanges.emplace_back(start, p - 1);
        start = p;
    }
    // The last run has no change of art after it to close it.
    m_AlbumArtRanges.emplace_back(start, n - 1);
    return MakeMusicQueryResult(std::move(firsts));
}

std::int32_t MusicDatabase::GetAlbumArtIndex(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_PlayOrder.size()) return -1;
    // Runs are counted in play positions, so a shuffled list position is translated first. With
    // the order {2, 0, 1} and runs (0,1), (2,2), song 0 is in run 1. The runs are those of the
    // last GetCurAlbumArtList, which must be called again after the list or order changes.
    const std::int64_t p = m_Shuffled ? m_PlayOrder[static_cast<std::size_t>(index)] : index;
    for (std::size_t k = 0; k < m_AlbumArtRanges.size(); ++k) {
        if (m_AlbumArtRanges[k].first <= p && p <= m_AlbumArtRanges[k].second) return static_cast<std::int32_t>(k);
    }
    return -1;
}

bool MusicDatabase::CheckGroupMusics(std::int32_t run) const {
    // Accepts what GetAlbumArtIndex returns, where -1 means no run and gives false.
    if (run < 0 || static_cast<std::size_t>(run) >= m_AlbumArtRanges.size()) return false;
    const auto [first, last] = m_AlbumArtRanges[static_cast<std::size_t>(run)];
    if (first > last) return false;
    // Play positions map to songs as GetCurAlbumArtList mapped them; runs past a list that has since shrunk
    // name no song.
    const std::vector<std::size_t> positions = listPositionsInPlayOrder();
    bool exists = false;
    for (std::uint32_t p = first; p <= last && p < positions.size(); ++p) {
        if (FileExists((*m_CurMusicList)[positions[p]]->FilePath)) exists = true;
    }
    return exists;
}

QueryResultPtr<PlaylistInfo> MusicDatabase::GetAllPlaylists() {
    SongQuery query(kPlaylistsView, kPlaylistMask);
    ready();
    if (tables_.query(query) != Services::Media::kSuccess) return MakeMusicQueryResult<PlaylistInfo>();
    std::vector<std::shared_ptr<PlaylistInfo>> playlists;
    for (std::uint32_t i = 0; i < query.recordCount; ++i) {
        std::int32_t id = 0;
        playlists.push_back(PlaylistOfRecord(query.records[i], &id));
    }
    return MakeMusicQueryResult(std::move(playlists));
}

bool MusicDatabase::GetPlaylistInfo(const BString& key, PlaylistInfo* info) {
    if (info == nullptr) return false;
    SongQuery query(kPlaylistsView, kPlaylistMask);
    ready();
    // All playlists are read and searched by id. The caller's info is written only on a match and
    // is otherwise left as it was.
    if (tables_.query(query) != Services::Media::kSuccess) return false;
    const std::int32_t wanted = PlaylistIdOfKey(key);
    for (std::uint32_t i = 0; i < query.recordCount; ++i) {
        std::int32_t id = 0;
        const std::shared_ptr<PlaylistInfo> playlist = PlaylistOfRecord(query.records[i], &id);
        if (id != wanted) continue;
        *info = *playlist;
        return true;
    }
    return false;
}

}  // namespace Parvel::database
