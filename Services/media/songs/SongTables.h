#pragma once
// The song tables: the audio program's volume, the specifications of its tables, the storage-card list kept
// current by a registry watch, and the views. One instance serves the process (instance()); tests may make
// their own.

#include "platform/RegistryNotify.h"
#include "songs/Database.h"
#include "songs/StorageNameList.h"
#include "songs/TableDeclaration.h"
#include "songs/Views.h"
#include "songs/Volume.h"

#include <array>
#include <memory>

namespace Parvel::Services::Media {

class SongTables final : public Database {
public:
    // Watches "available_storage_card" and reads it once; the volume is mounted by init().
    SongTables();
    // Closes the watch and unmounts the volume.
    ~SongTables() override;
    SongTables(const SongTables&) = delete;
    SongTables& operator=(const SongTables&) = delete;

    // The process's song tables, made on first use.
    static SongTables& instance();

    // Mounts the volume (unmounting first when mounted) and creates "nowplaying" when it is missing. A failed
    // mount changes nothing, so the next operation tries again.
    bool init();

    std::uint32_t isReady() override;
    std::uint32_t clearTable(std::uint32_t tableId) override;
    std::uint32_t query(SongQuery& query) override;
    std::uint32_t insert(InsertRequest& request) override;
    // clearTable and then insert, answering and leaving what those two would (a failed clear writes nothing,
    // a failed write keeps the records written before it), under one handle so that both commit together.
    std::uint32_t replace(InsertRequest& request);

    // The distinct albums, artists, genres or composers over every storage (field 4, 16, 32 or 64); null for
    // another field. No view number leads to these.
    View* valuesOfField(std::uint32_t field);

    const Volume& volume() const { return volume_; }
    const StorageNameList& storageNames() const { return storages_; }

    // The registry watch's callback (userData is the StorageNameList); also called once at construction.
    static void CallBack_ModifyStorageNames(platform::HREGNOTIFY notification, platform::DWORD_PTR userData,
                                            const platform::BYTE* data, platform::UINT size);

private:
    void registerRegistryNotify();
    View* findView(std::uint32_t number);
    const TableSpec* findTableSpec(std::uint32_t tableId);
    // Clears the table and, given a request, writes its records under the same handle.
    std::uint32_t clearAndFill(std::uint32_t tableId, InsertRequest* request);
    // The writes of one operation as one step on the volume (one sync of the disk for all its records): begun,
    // then kept (keep) or dropped whole; false, traced, when that fails or nothing is kept.
    bool beginWrites();
    bool endWrites(bool keep);

    Volume volume_;
    StorageNameList storages_;
    platform::HREGNOTIFY notification_ = nullptr;
    SongTableSpec songs_;
    TableSpec playlists_ = UserPlaylistSpec();
    TableSpec entries_ = UserPlaylistTitleSpec();
    TableSpec nowPlaying_ = NowPlayingSpec();
    TableSpec groups_ = GroupInfoSpec();
    std::array<std::unique_ptr<View>, 29> views_;  // by number; 0 is none
    std::array<std::unique_ptr<View>, 4> valueViews_;
};

}  // namespace Parvel::Services::Media
