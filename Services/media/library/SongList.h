#pragma once
// The songs of one read of a song view, made from the read's records when first asked for: a page that shows 20
// songs of a library of 100,000 converts 20. The list keeps the read (its records) until it goes; songs once
// made stay, so every caller gets the same song object for a position. Lists are never changed after they are
// made (a new read makes a new list), so query results and the database may share one. UI thread only.

#include "library/MusicRecords.h"
#include "library/SongRecords.h"
#include "songs/Database.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Parvel::database {

class SongList {
public:
    SongList() = default;
    // The songs of a read of kSongMask records, made on demand by SongOfRecord.
    explicit SongList(std::unique_ptr<Services::Media::SongQuery> read);
    // Songs made already.
    explicit SongList(std::vector<std::shared_ptr<MusicInfo>> songs);
    SongList(const SongList&) = delete;
    SongList& operator=(const SongList&) = delete;

    std::size_t size() const { return songs_.size(); }
    bool empty() const { return songs_.empty(); }
    // The song at a position below size().
    const std::shared_ptr<MusicInfo>& operator[](std::size_t position);
    // Every song, in list order.
    const std::vector<std::shared_ptr<MusicInfo>>& all();

private:
    std::unique_ptr<Services::Media::SongQuery> read_;
    std::vector<std::shared_ptr<MusicInfo>> songs_;  // null where not made yet
    SharedTexts texts_;
};

}  // namespace Parvel::database
