/*
 * Answers queries through views picked by number, and clears or fills tables inside a transaction
 * on the volume. The constructor reads the storage list from the registry, keeps it current
 * through a watch, and builds the views over the member volume, table specifications and list.
 * init() must then mount the volume: until it has, query(), clearTable() and replace() answer
 * kNotReady. Writes go through a TableAccess opened for the operation, between beginWrites() and
 * endWrites().
 */
#include "songs/SongTables.h"

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "songs/MvdbTrace.h"
#include "songs/TableAccess.h"

#include <bitset>
#include <cstring>
#include <string>

namespace Parvel::Services::Media {

using namespace platform;

namespace {

constexpr const char16_t* kInformationKey = u"\\Software\\Orvo\\Melvane_Eng\\information";
constexpr const char16_t* kStorageCardValue = u"available_storage_card";
// Room for 256 UTF-16 units with the terminator; a longer value makes RegQueryValueEx fail, and
// the storage list then stays as it was.
constexpr DWORD kStorageValueBytes = 512;

using Keys = std::array<std::uint32_t, 3>;

}  // namespace

SongTables::SongTables() {
    // The watch starts before the first read, so a change made between the two is reported and not
    // lost.
    registerRegistryNotify();
    // Called directly with no data, which sends the callback to read the value from the registry
    // itself.
    CallBack_ModifyStorageNames(nullptr, reinterpret_cast<DWORD_PTR>(&storages_), nullptr, 0);

    const SongSources sources{volume_, songs_, storages_};
    using namespace SongField;
    // count tells how many of the three keys are in use, since a shorter list is filled up with
    // zeros: {Artist, Album} arrives as {Artist, Album, 0} with a count of 2.
    const auto songsWhere = [&](Keys keys, std::uint32_t count) {
        return std::make_unique<View_SongsWhereEqual>(sources, keys, count);
    };
    const auto valuesWhere = [&](std::uint32_t value, Keys keys, std::uint32_t count) {
        return std::make_unique<View_ValuesWhereEqual>(sources, value, keys, count);
    };
    // Each index is the number a caller puts in query.view, so moving a view to another index
    // changes what existing callers get. Slot 0 stays null.
    views_[1] = std::make_unique<View_AllSongs>(sources);
    views_[2] = std::make_unique<View_Table>(volume_, nowPlaying_, 0);
    views_[3] = std::make_unique<View_Table>(volume_, playlists_, 0);
    views_[4] = std::make_unique<View_Table>(volume_, entries_, 0);
    views_[5] = std::make_unique<View_SongsWhereEqual>(sources, Keys{Path}, 1, CEDB_SORT_UNIQUE);
    views_[6] = std::make_unique<View_GroupsOfType>(volume_, songs_, groups_, 1);
    views_[7] = std::make_unique<View_GroupsOfType>(volume_, songs_, groups_, 0);
    views_[8] = std::make_unique<View_GroupsOfType>(volume_, songs_, groups_, 2);
    views_[9] = std::make_unique<View_GroupsOfType>(volume_, songs_, groups_, 3);
    views_[10] = songsWhere({Artist}, 1);
    views_[11] = songsWhere({Album}, 1);
    views_[12] = songsWhere({Genre}, 1);
    views_[13] = songsWhere({Composer}, 1);
    views_[14] = std::make_unique<View_SongsWhereEqual>(sources, Keys{Selector}, 1, 0, Keys{CEDB_SORT_DESCENDING});
    views_[15] = valuesWhere(Album, {Artist}, 1);
    views_[16] = valuesWhere(Artist, {Genre}, 1);
    views_[17] = valuesWhere(Artist, {Composer}, 1);
    views_[18] = valuesWhere(Album, {Composer}, 1);
    views_[19] = valuesWhere(Album, {Genre}, 1);
    views_[20] = songsWhere({Artist, Album}, 2);
    views_[21] = songsWhere({Genre, Artist}, 2);
    views_[22] = songsWhere({Genre, Album}, 2);
    views_[23] = songsWhere({Composer, Artist}, 2);
    views_[24] = songsWhere({Composer, Album}, 2);
    views_[25] = valuesWhere(Album, {Genre, Artist}, 2);
    views_[26] = songsWhere({Genre, Artist, Album}, 3);
    views_[27] = std::make_unique<View_TableWhereEqual>(volume_, entries_, 0, Keys{2}, 1);
    views_[28] = std::make_unique<View_PlaylistSongs>(sources, entries_);
    // Must keep the order of the list in valuesOfField(), which finds a view by its position here.
    const std::uint32_t valueFields[] = {Album, Artist, Genre, Composer};
    for (std::size_t i = 0; i < valueViews_.size(); ++i) {
        valueViews_[i] = std::make_unique<View_ValuesOfField>(sources, valueFields[i]);
    }
}

SongTables::~SongTables() {
    // The watch holds a raw pointer to storages_, so it is closed while that member still exists.
    if (notification_) RegistryCloseNotification(notification_);
    volume_.unmount();
}

SongTables& SongTables::instance() {
    static SongTables tables;
    return tables;
}

// Closes an earlier watch first, so a repeated call leaves one watch and not two. A failed
// registration is only traced: the list then keeps what direct calls of the callback read.
void SongTables::registerRegistryNotify() {
    if (notification_) {
        RegistryCloseNotification(notification_);
        notification_ = nullptr;
    }
    const HRESULT result = RegistryNotifyCallback(HKEY_LOCAL_MACHINE, kInformationKey, kStorageCardValue,
                                                  &SongTables::CallBack_ModifyStorageNames,
                                                  reinterpret_cast<DWORD_PTR>(&storages_), &notification_);
    if (result != S_OK) {
        MvdbTrace(u"SongTables::registerRegistryNotify(): RegistryNotifyCallback Failed:%u",
                  static_cast<std::uint32_t>(result));
        notification_ = nullptr;
    }
}

// Takes the text from the notification when it carries at least one whole unit, otherwise from the
// registry. Each failure returns before rebuild(), so the list keeps its previous names.
void SongTables::CallBack_ModifyStorageNames(HREGNOTIFY, DWORD_PTR userData, const BYTE* data, UINT size) {
    MvdbTrace(u"SongTables::CallBack_ModifyStorageNames()");
    auto* list = reinterpret_cast<StorageNameList*>(userData);
    std::u16string text;
    if (data && size >= 2) {
        text.resize(size / 2);
        // Copied as bytes, because a BYTE pointer need not be aligned for char16_t.
        std::memcpy(text.data(), data, text.size() * 2);
    } else {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kInformationKey, &key) != ERROR_SUCCESS) {
            MvdbTrace(u"SongTables::CallBack_ModifyStorageNames(): Failed to open registry key !");
            return;
        }
        BYTE buffer[kStorageValueBytes];
        DWORD type = 0;
        DWORD bytes = sizeof buffer;
        const LONG queried = RegQueryValueEx(key, kStorageCardValue, &type, buffer, &bytes);
        RegCloseKey(key);
        if (queried != ERROR_SUCCESS || type != REG_SZ || bytes < 2) {
            MvdbTrace(u"SongTables::CallBack_ModifyStorageNames(): Failed to query registry value !");
            return;
        }
        // The byte count of a stored text includes its terminator, so the last unit is dropped: 10
        // bytes give 10 / 2 - 1 = 4 units. The check above for at least 2 bytes keeps this from
        // going below 0.
        text.resize(bytes / 2 - 1);
        std::memcpy(text.data(), buffer, text.size() * 2);
    }
    // A value of just a terminator ends here: 2 bytes give 0 units.
    if (text.empty()) {
        MvdbTrace(u"SongTables::CallBack_ModifyStorageNames(): Failed to get registry value !");
        return;
    }
    if (list) list->rebuild(text);
}

bool SongTables::init() {
    MvdbTrace(u"Database::init()");
    MvdbTrace(u"%s", Volume::path());
    MvdbTrace(u"Volume::mount()");
    if (!volume_.mount()) return false;
    // All mask bits are set, so the table is created with every property its specification can
    // select.
    const std::vector<CEPROPID> properties = nowPlaying_.selectedProperties(~0u);
    volume_.createDatabase(nowPlaying_.name(), static_cast<std::uint32_t>(properties.size()), properties.data(),
                           nowPlaying_.sortOrderCount(), nowPlaying_.sortSpec(0));
    return true;
}

std::uint32_t SongTables::isReady() { return volume_.mounted() ? kSuccess : kNotReady; }

View* SongTables::findView(std::uint32_t number) {
    // With 29 slots, numbers 1 to 28 pass; 0 is refused because its slot is null.
    if (number < 1 || number >= views_.size()) {
        MvdbTrace(u"Database::findView(): Error TABLE_ID:%u", number);
        return nullptr;
    }
    return views_[number].get();
}

// Only these three tables can be cleared or written by id; songs_ and groups_ have none here and
// are reached through views.
const TableSpec* SongTables::findTableSpec(std::uint32_t tableId) {
    switch (tableId) {
    case kNowPlayingTable:
        return &nowPlaying_;
    case kUserPlaylistTable:
        return &playlists_;
    case kUserPlaylistTitleTable:
        return &entries_;
    default:
        MvdbTrace(u"Database::findTableSpec(): Error TABLE_ID:%u", tableId);
        return nullptr;
    }
}

View* SongTables::valuesOfField(std::uint32_t field) {
    const std::uint32_t fields[] = {SongField::Album, SongField::Artist, SongField::Genre, SongField::Composer};
    for (std::size_t i = 0; i < valueViews_.size(); ++i) {
        if (fields[i] == field) return valueViews_[i].get();
    }
    return nullptr;
}

// Clears the results first, so a refused query leaves an empty answer and not that of the previous
// call. The checks then run from volume to view to mask, and the view does the work only when all
// of them pass; elapsed is set only in that case.
std::uint32_t SongTables::query(SongQuery& query) {
    const DWORD start = GetTickCount();
    query.recordSize = 0;
    query.recordCount = 0;
    query.records = nullptr;
    query.pointers.clear();
    // Segments are kept for reuse, so records from the previous query on this object must no
    // longer be read.
    query.segments.reset(false);
    if (!volume_.mounted()) {
        MvdbTrace(u"Database::query(): EDB not ready !");
        return kNotReady;
    }
    View* view = findView(query.view);
    if (!view) {
        MvdbTrace(u"Database::query(): View not found !");
        return kInvalidId;
    }
    if (!view->checkSortingFields(query.mask)) {
        MvdbTrace(u"No sorting fields in queried fields !");
        return kNoSortingField;
    }
    // Every bit of the mask must name a field the view has. A mask of 0x15 has 3 bits; if the view
    // counts only 2 fields in it, the query is refused, since the caller would expect a different
    // record layout.
    const auto bits = static_cast<std::uint32_t>(std::bitset<32>(query.mask).count());
    const std::uint32_t fields = view->countFields(query.mask);
    if (bits != fields) {
        MvdbTrace(u"Valid Fields Count = %u/%u", fields, bits);
        return kFieldsMismatch;
    }
    query.recordSize = view->fieldsSize(query.mask);
    const std::uint32_t result = view->execute(query);
    // Filled in whatever execute() answered, so count and records also match the pointers left by
    // a failed run.
    query.recordCount = static_cast<std::uint32_t>(query.pointers.count());
    query.records = query.pointers.begin();
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32 ms.
    query.elapsed = GetTickCount() - start;
    return result;
}

std::uint32_t SongTables::clearTable(std::uint32_t tableId) { return clearAndFill(tableId, nullptr); }

std::uint32_t SongTables::insert(InsertRequest& request) {
    request.inserted = 0;
    const TableSpec* spec = findTableSpec(request.tableId);
    if (!spec) {
        MvdbTrace(u"Database::insert(): Error table id !");
        return kInvalidId;
    }
    TableAccess table(*spec, volume_);
    // The table is opened first, so a failure of either step leaves no transaction to end.
    if (!table.open(spec->name(), nullptr) || !beginWrites()) return kFailed;
    const bool written = table.insertRecords(request.mask, request.recordCount, request.records, request.inserted);
    // The records written before a refused one stay.
    const bool kept = endWrites(true);
    return written && kept ? kSuccess : kFailed;
}

std::uint32_t SongTables::replace(InsertRequest& request) {
    // Zeroed here because clearAndFill() can return before insertRecords() gets to count anything.
    request.inserted = 0;
    return clearAndFill(request.tableId, &request);
}

// A null request means clear only. With one, clearing and inserting share a transaction, so both
// are committed together or neither is.
std::uint32_t SongTables::clearAndFill(std::uint32_t tableId, InsertRequest* request) {
    if (!volume_.mounted()) {
        MvdbTrace(u"Database::clearTable(): EDB not ready !");
        return kNotReady;
    }
    const TableSpec* spec = findTableSpec(tableId);
    if (!spec) {
        MvdbTrace(u"Error Table ID:%u", tableId);
        return kInvalidId;
    }
    TableAccess table(*spec, volume_);
    if (!table.open(spec->name(), nullptr) || !beginWrites()) return kFailed;
    const bool cleared = table.clearRecords();
    // A failed clear skips the insert and drops the transaction. If the clear works but the third
    // record is refused, written is false, yet the clear and the first two records are committed
    // and the answer is kFailed.
    const bool written = cleared && (!request || table.insertRecords(request->mask, request->recordCount,
                                                                     request->records, request->inserted));
    // A failed clear writes nothing; after a refused insert the records written before it stay.
    const bool kept = endWrites(cleared);
    return written && kept ? kSuccess : kFailed;
}

// Each true answer must be followed by one endWrites(), or the transaction stays open.
bool SongTables::beginWrites() {
    if (CeBeginTransaction(&volume_.guid())) return true;
    MvdbTrace(u"CeBeginTransaction Failed:%u", GetLastError());
    return false;
}

bool SongTables::endWrites(bool keep) {
    // Returns keep and not true, so a rollback that succeeds still makes the caller answer
    // kFailed.
    if (CeEndTransaction(&volume_.guid(), keep ? 1 : 0)) return keep;
    MvdbTrace(u"CeEndTransaction Failed:%u", GetLastError());
    return false;
}

}  // namespace Parvel::Services::Media
