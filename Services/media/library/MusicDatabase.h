#pragma once
// What the music pages browse the library with: the numbered song views turned into the current music list,
// the current group list, the grouped browse tree and the user playlists, and the now-playing list that the
// audio program plays (written, read back, shuffled, grouped into runs of equal album art). UI thread only.

#include "IQueryResult.h"
#include "library/MusicRecords.h"
#include "library/MusicWhereConditions.h"
#include "library/SongList.h"

#include <cstdint>
#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace Parvel::Services::Media {
class SongTables;
}

namespace Parvel::database {

class MusicDatabase {
public:
    // Capacity of each label for missing tags, in characters (the last one is the terminator's).
    static constexpr std::size_t kLabelCapacity = 260;

    // Over the process's song tables; tests pass their own.
    MusicDatabase();
    explicit MusicDatabase(Services::Media::SongTables& tables);

    // ---- Songs and groups. Null conditions count as an empty list.
    // Fills the current music list from a song view and restarts the play order; false (nothing changed) when
    // the query fails. Throws std::runtime_error("parameter error.") for a wrong number of conditions.
    bool Select(std::int32_t view, const MusicWhereConditions* conditions);
    // Fills the current group list with the view's names, a missing-tag label once at the end; as Select.
    bool SelectGroup(std::int32_t view, std::uint32_t mask, const MusicWhereConditions* conditions);
    // Builds the browse tree's top level (null node) or expands or collapses a node. Condition 0 names the
    // tree's root view (6, 8 or 9); false without conditions or for a node of an unknown type.
    bool SelectTreeGroup(std::int32_t view, std::uint32_t mask, const MusicWhereConditions* conditions,
                         const std::shared_ptr<MusicTreeInfo>& node);
    // A song view's records in a new result; the database's lists stay as they are. Empty on any failure.
    QueryResultPtr<MusicInfo> GetList(std::int32_t view, const MusicWhereConditions* conditions);

    std::uint32_t GetListCount() const { return static_cast<std::uint32_t>(m_CurMusicList->size()); }
    // The current music list's own records.
    QueryResultPtr<MusicInfo> GetCurMusicList() const;
    // One new record per group name, the name as its Title.
    QueryResultPtr<MusicInfo> GetCurGroupList() const;
    // The tree flattened: each top-level node, then the children of an expanded node, three levels at most.
    QueryResultPtr<MusicTreeInfo> GetCurTreeGroupList() const;

    // ---- Now-playing list and playlists.
    // Writes the current list and its play order into the now-playing table; false for an empty list or a
    // failed clear or insert.
    bool SetPlayingList();
    // Reads the now-playing table back into the current list and the play order.
    bool SelectPlayingList();
    // Shuffles the play order so that the song at index plays first, and stores the list (fewer than three
    // songs: true, nothing changes). An index outside the list keeps the shuffle but not the exchange.
    bool ShuffleNowPlayingList(std::int32_t index);
    // The song's play-order value; -1 for an index outside the list.
    std::int32_t GetIndexForShuffle(std::int32_t index) const;
    // The album-art run holding the song; -1 when none does or the index is outside the list.
    std::int32_t GetAlbumArtIndex(std::int32_t index) const;
    // The first song of each run of equal album art in play order; renews the runs.
    QueryResultPtr<MusicInfo> GetCurAlbumArtList();
    // Whether a file of the run's songs exists.
    bool CheckGroupMusics(std::int32_t run) const;
    QueryResultPtr<PlaylistInfo> GetAllPlaylists();
    // Fills info from the playlist whose id the key ("ID<id>") names.
    bool GetPlaylistInfo(const BString& key, PlaylistInfo* info);
    std::uint32_t GetNowPlayingCount() const { return m_NowPlayingCount; }

    // ---- The music player's controls.
    void SetShuffled(bool shuffled) { m_Shuffled = shuffled; }
    bool IsShuffled() const { return m_Shuffled; }
    // Back to list order: 0, 1, 2, ...
    void ResetPlayOrder();
    // The labels the audio program gives missing tags; each cut to kLabelCapacity - 1 characters.
    void SetUnknownLabels(const BString& artist, const BString& album, const BString& genre, const BString& composer);

private:
    bool ready();
    // For each play position, the list position of the song played there.
    std::vector<std::size_t> listPositionsInPlayOrder() const;

    Services::Media::SongTables& tables_;
    // Shared with the results of GetCurMusicList; replaced, never changed, by each read.
    std::shared_ptr<SongList> m_CurMusicList = std::make_shared<SongList>();
    std::vector<BString> m_CurGroupList;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_AlbumArtRanges;
    std::list<std::shared_ptr<MusicTreeInfo>> m_CurTreeGroupList;
    std::vector<std::int32_t> m_PlayOrder;
    bool m_Shuffled = false;
    std::uint32_t m_NowPlayingCount = 0;
    BString m_UnknownArtist, m_UnknownAlbum, m_UnknownGenre, m_UnknownComposer;
};

}  // namespace Parvel::database
