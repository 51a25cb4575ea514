#pragma once
// A song list as a query result: a snapshot like MusicQueryResult, which never fires its change events or
// QueryOutDated; its songs are made when first read and are shared with the database's list and with every
// script handle.

#include "IQueryResult.h"
#include "library/SongList.h"

#include <cstdint>
#include <memory>

namespace Parvel::database {

class SongListResult final : public IQueryResult<MusicInfo> {
public:
    explicit SongListResult(std::shared_ptr<SongList> songs) : songs_(std::move(songs)) {}

    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(songs_->size()); }
    // The song itself (not a copy); null at or past GetCount.
    MusicInfo* GetItem(std::uint32_t index) override { return index < songs_->size() ? (*songs_)[index].get() : nullptr; }
    // The shared song, so a script's handle keeps it alive.
    std::shared_ptr<MusicInfo> GetItemHandle(std::uint32_t index) override {
        return index < songs_->size() ? (*songs_)[index] : nullptr;
    }

private:
    const std::shared_ptr<SongList> songs_;
};

inline QueryResultPtr<MusicInfo> MakeSongListResult(std::shared_ptr<SongList> songs) {
    return QueryResultPtr<MusicInfo>(new SongListResult(std::move(songs)));
}

}  // namespace Parvel::database
