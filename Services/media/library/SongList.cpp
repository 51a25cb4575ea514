/*
 * Sizes the list from the read's record count with null slots, which indexing then fills one at a
 * time.
 */
#include "library/SongList.h"

namespace Parvel::database {

// read_ is declared before songs_, so it is set when the count is taken; a null read gives an
// empty list.
SongList::SongList(std::unique_ptr<Services::Media::SongQuery> read)
    : read_(std::move(read)), songs_(read_ != nullptr ? read_->recordCount : 0) {}

SongList::SongList(std::vector<std::shared_ptr<MusicInfo>> songs) : songs_(std::move(songs)) {}

const std::shared_ptr<MusicInfo>& SongList::operator[](std::size_t position) {
    std::shared_ptr<MusicInfo>& song = songs_[position];
    // Only a list built from a read may hold null slots: otherwise read_ is null here.
    if (song == nullptr) song = SongOfRecord(read_->records[position], texts_);
    return song;
}

const std::vector<std::shared_ptr<MusicInfo>>& SongList::all() {
    for (std::size_t position = 0; position < songs_.size(); ++position) (*this)[position];
    return songs_;
}

}  // namespace Parvel::database
