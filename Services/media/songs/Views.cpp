/*
 * Answers queries by reading records into the query's pointers and segments. Each execute reports
 * success even when a table cannot be opened or read; that table then adds nothing, or only part.
 * Views over songs append the results of one storage after another, and all but the playlist view
 * then sort the whole at offsets worked out from the query's mask. Views over a single table rely
 * on the order it was opened in. The playlist view looks up each entry's path in the storages, and
 * the group view runs the keyed table view under a different mask.
 */
#include "songs/Views.h"

#include "songs/MvdbTrace.h"
#include "songs/RecordOrder.h"
#include "songs/RecordStruct.h"
#include "songs/TableAccess.h"

#include <deque>
#include <string>
#include <vector>

namespace Parvel::Services::Media {

using namespace platform;

namespace {

constexpr std::uint32_t kGroupNameField = 8;  // "group_info"'s group name
constexpr std::uint32_t kEntryPathField = 8, kEntryTitleField = 16;  // "user_playlist_title"'s file path and title
constexpr std::uint32_t kGroupTypeField = 4;
// Indexed by group type: 0 is Album, 1 Artist, 2 Genre, 3 Composer.
constexpr std::uint32_t kGroupFields[] = {SongField::Album, SongField::Artist, SongField::Genre, SongField::Composer};

const char16_t kEmptyText[] = u"";

// The songs tables of every storage that could be opened, in list order, closed together.
class StorageTables {
public:
    StorageTables(const SongSources& sources, const SORTORDERSPECEX* sortOrder) {
        for (const std::u16string& name : sources.storages.names()) {
            TableAccess& table = tables_.emplace_back(sources.songs, sources.volume);
            // A table that does not open is removed at once, so tables() holds open ones only and
            // the other storages still answer.
            if (!table.open(name.c_str(), sortOrder)) tables_.pop_back();
        }
    }
    std::deque<TableAccess>& tables() { return tables_; }

private:
    // TableAccess can be neither copied nor moved; a deque builds it in place and leaves its
    // elements where they are when it grows at the end.
    std::deque<TableAccess> tables_;
};

enum class KeyRule { ByFieldType, AllText };

// The key values of a query: one per key field, from the condition with the same index. An unset condition
// matches 0 or the empty text.
std::vector<CEPROPVAL> KeyValues(const TableSpec& table, const std::array<std::uint32_t, 3>& fields,
                                 std::uint32_t count, const SongQuery& query, KeyRule rule) {
    std::vector<CEPROPVAL> keys;
    for (std::uint32_t i = 0; i < count && i < fields.size(); ++i) {
        CEPROPVAL key;
        key.propid = table.getEDBPropertyID(fields[i]);
        const QueryCondition& condition = query.conditions[i];
        // AllText skips the type test, so it fits only text key fields. Text keys keep the
        // pointers that the conditions give, so the query's conditions must not change while the
        // keys are in use.
        if (rule == KeyRule::AllText || TypeOfProperty(key.propid) == CEVT_LPWSTR) {
            key.val.lpwstr = condition.text() ? condition.text() : kEmptyText;
        } else {
            key.val.iVal = condition.integer();
        }
        keys.push_back(key);
    }
    return keys;
}

// Lists the key fields in the same sequence as KeyValues, since a seek needs its values to line up
// with the sort properties.
SORTORDERSPECEX KeyOrder(const TableSpec& table, const std::array<std::uint32_t, 3>& fields, std::uint32_t count,
                         WORD keyFlags, const std::array<std::uint32_t, 3>& propertyFlags) {
    SORTORDERSPECEX order;
    order.wKeyFlags = keyFlags;
    for (std::uint32_t i = 0; i < count && i < fields.size(); ++i) {
        order.rgPropID[i] = table.getEDBPropertyID(fields[i]);
        order.rgdwFlags[i] = propertyFlags[i];
        ++order.wNumProps;
    }
    return order;
}

// True only when all bits of fields are set: mask 8 does not hold 12, mask 524 does.
bool Holds(std::uint32_t mask, std::uint32_t fields) { return (mask & fields) == fields; }

}  // namespace

// ---- View ---------------------------------------------------------------------------------------------------

std::uint32_t View::countFields(std::uint32_t mask) const { return table_.fieldCount(mask); }

std::uint32_t View::fieldsSize(std::uint32_t mask) const { return table_.fieldsSize(mask); }

// ---- Songs views ----------------------------------------------------------------------------------------------

bool View_AllSongs::checkSortingFields(std::uint32_t mask) const { return Holds(mask, SongField::Title); }

std::uint32_t View_AllSongs::execute(SongQuery& query) {
    StorageTables storages(sources_, nullptr);
    // Each table is read in its default order and appended behind the others, so only a sort over
    // the whole list mixes the storages; without Title it stays in storage order.
    for (TableAccess& table : storages.tables()) table.readRecords(query.mask, query.pointers, query.segments);
    if (Holds(query.mask, SongField::Title)) {
        SortByText(query.pointers, sources_.songs.fieldOffset(query.mask, SongField::Title));
    }
    return kSuccess;
}

View_SongsWhereEqual::View_SongsWhereEqual(const SongSources& sources, std::array<std::uint32_t, 3> keyFields,
                                           std::uint32_t keyCount, std::uint16_t keyFlags,
                                           std::array<std::uint32_t, 3> propertyFlags)
    : View(sources.songs),
      sources_(sources),
      keyFields_(keyFields),
      keyCount_(keyCount),
      keyFlags_(keyFlags),
      propertyFlags_(propertyFlags) {}

std::uint32_t View_SongsWhereEqual::execute(SongQuery& query) {
    const SORTORDERSPECEX order = KeyOrder(sources_.songs, keyFields_, keyCount_, keyFlags_, propertyFlags_);
    const std::vector<CEPROPVAL> keys = KeyValues(sources_.songs, keyFields_, keyCount_, query, KeyRule::ByFieldType);
    StorageTables storages(sources_, &order);
    for (TableAccess& table : storages.tables()) {
        table.readRecordsWhereValuesEqual(query.mask, keys.data(), static_cast<WORD>(keys.size()), query.pointers,
                                          query.segments);
    }
    const SongTableSpec& songs = sources_.songs;
    // The offsets are listed by sort priority, not by place in the record: with mask 524 and
    // 8-byte pointers Album is at 0, Track at 16 and Title at 8. An offset is meaningful only for
    // a selected field, hence the tests with Holds.
    if (Holds(query.mask, SongField::Album | SongField::Track | SongField::Title)) {
        SortByAlbumTrackTitle(query.pointers, {songs.fieldOffset(query.mask, SongField::Album),
                                               songs.fieldOffset(query.mask, SongField::Track),
                                               songs.fieldOffset(query.mask, SongField::Title)});
    } else if (Holds(query.mask, SongField::Title)) {
        SortByText(query.pointers, songs.fieldOffset(query.mask, SongField::Title));
    }
    return kSuccess;
}

View_ValuesWhereEqual::View_ValuesWhereEqual(const SongSources& sources, std::uint32_t valueField,
                                             std::array<std::uint32_t, 3> keyFields, std::uint32_t keyCount)
    : View(sources.songs), sources_(sources), valueField_(valueField), keyFields_(keyFields), keyCount_(keyCount) {}

std::uint32_t View_ValuesWhereEqual::execute(SongQuery& query) {
    const SORTORDERSPECEX order = KeyOrder(sources_.songs, keyFields_, keyCount_, 0, {});
    const std::vector<CEPROPVAL> keys = KeyValues(sources_.songs, keyFields_, keyCount_, query, KeyRule::AllText);
    StorageTables storages(sources_, keyCount_ ? &order : nullptr);
    for (TableAccess& table : storages.tables()) {
        // All storages append to the same pointers, and gathering skips texts already there, so a
        // genre found on the device and on a card appears once.
        if (keyCount_) {
            table.gatherStringFieldValuesSetWhereValuesEqual(query.mask, keys.data(), static_cast<WORD>(keys.size()),
                                                             query.pointers, query.segments);
        } else {
            table.gatherStringFieldValuesSet(query.mask, query.pointers, query.segments);
        }
    }
    // Gathering accepts only a single text field, so each record is one pointer slot at offset 0.
    SortByText(query.pointers, 0);
    return kSuccess;
}

// ---- Table views ----------------------------------------------------------------------------------------------

std::uint32_t View_Table::execute(SongQuery& query) {
    TableAccess table(table_, volume_);
    // An index beyond the table's sort orders gives null, and the table then opens in its default
    // order.
    if (table.open(table_.name(), table_.sortSpec(sortOrder_))) {
        table.readRecords(query.mask, query.pointers, query.segments);
    }
    return kSuccess;
}

std::uint32_t View_TableWhereEqual::execute(SongQuery& query) {
    const std::vector<CEPROPVAL> keys = KeyValues(table_, keyFields_, keyCount_, query, KeyRule::ByFieldType);
    TableAccess table(table_, volume_);
    // The key fields have to lead the order that sortOrder_ selects, as the keyed read seeks in
    // it.
    if (table.open(table_.name(), table_.sortSpec(sortOrder_))) {
        table.readRecordsWhereValuesEqual(query.mask, keys.data(), static_cast<WORD>(keys.size()), query.pointers,
                                          query.segments);
    }
    return kSuccess;
}

// ---- Playlist songs -------------------------------------------------------------------------------------------

bool View_PlaylistSongs::checkSortingFields(std::uint32_t mask) const { return Holds(mask, SongField::Title); }

std::uint32_t View_PlaylistSongs::execute(SongQuery& query) {
    // The playlist's entries (file path, title) in its own buffers.
    ContinuousBuffer entryPointers;
    SegmentedBuffer entrySegments(SegmentedBuffer::kDefaultSegmentSize);
    {
        // The block closes the playlist table before the storages are opened, while the entries
        // stay in the outer buffers for the lookups below.
        CEPROPVAL playlist;
        playlist.propid = entries_.getEDBPropertyID(2);
        playlist.val.iVal = query.conditions[0].integer();
        TableAccess entries(entries_, sources_.volume);
        if (entries.open(entries_.name(), entries_.sortSpec(0))) {
            entries.readRecordsWhereValuesEqual(kEntryPathField | kEntryTitleField, &playlist, 1, entryPointers,
                                                entrySegments);
        }
    }
    const std::uint32_t pathOffset = entries_.fieldOffset(kEntryPathField | kEntryTitleField, kEntryPathField);
    const std::uint32_t titleOffset = entries_.fieldOffset(kEntryPathField | kEntryTitleField, kEntryTitleField);

    // Seeking by path needs the tables sorted by path. As the order is unique, a storage gives at
    // most one song per entry.
    const SORTORDERSPECEX byPath = SortOrder({sources_.songs.getEDBPropertyID(SongField::Path)}, CEDB_SORT_UNIQUE);
    StorageTables storages(sources_, &byPath);

    // The stand-in for an entry found on no storage: empty values but for its path and title.
    std::vector<CEPROPVAL> fallback;
    // SIZE_MAX marks a field outside the mask. With mask 26 (Path, Title, Artist) fallback gets
    // three values, pathValue is 0 and titleValue 1.
    std::size_t pathValue = SIZE_MAX, titleValue = SIZE_MAX;
    for (const FieldSpec& field : sources_.songs.fields()) {
        // This also passes over the empty entry, whose id is 0, so fallback lines up with the
        // fields counted in recordSize.
        if (!(query.mask & field.externalFieldId)) continue;
        CEPROPVAL value;
        value.propid = field.edbPropertyId;
        if (TypeOfProperty(field.edbPropertyId) == CEVT_LPWSTR) value.val.lpwstr = kEmptyText;
        if (field.externalFieldId == SongField::Path) pathValue = fallback.size();
        if (field.externalFieldId == SongField::Title) titleValue = fallback.size();
        fallback.push_back(value);
    }

    const std::uint32_t recordSize = fieldsSize(query.mask);
    for (const void* entry : entryPointers) {
        const std::size_t before = query.pointers.count();
        CEPROPVAL path;
        path.propid = byPath.rgPropID[0];
        path.val.lpwstr = RecordText(entry, pathOffset);
        for (TableAccess& table : storages.tables()) {
            table.readRecordsWhereValuesEqual(query.mask, &path, 1, query.pointers, query.segments);
        }
        if (query.pointers.count() != before) continue;
        // fallback is reused from entry to entry, so its path and title have to be set anew each
        // time.
        if (pathValue != SIZE_MAX) fallback[pathValue].val.lpwstr = RecordText(entry, pathOffset);
        if (titleValue != SIZE_MAX) fallback[titleValue].val.lpwstr = RecordText(entry, titleOffset);
        void* record = Table::EDBPropertyValuesToRecordStruct(fallback.data(), fallback.size(), recordSize,
                                                              query.segments);
        if (record) query.pointers.appendData(record, ContinuousBuffer::kFallbackGrowth);
    }
    return kSuccess;
}

// ---- Group names ----------------------------------------------------------------------------------------------

View_GroupsOfType::View_GroupsOfType(const Volume& volume, const SongTableSpec& songs, const TableSpec& groups,
                                     std::uint32_t type)
    : View_TableWhereEqual(volume, groups, 0, {kGroupTypeField, 0, 0}, 1), songs_(songs), type_(type) {}

bool View_GroupsOfType::checkSortingFields(std::uint32_t mask) const {
    // The mask has to be exactly the type's one field: type 2 takes 32 (Genre) and refuses 40
    // (Genre and Title). The range test comes first because it guards the array index.
    if (type_ < 4 && mask == kGroupFields[type_]) return true;
    MvdbTrace(u"View_GroupsOfType::checkSortingFields(): Error Field ID:%u", mask);
    return false;
}

// The caller's mask names a songs field, not one of "group_info", so counts and sizes come from
// the songs description.
std::uint32_t View_GroupsOfType::countFields(std::uint32_t mask) const { return songs_.fieldCount(mask); }

std::uint32_t View_GroupsOfType::fieldsSize(std::uint32_t mask) const { return songs_.fieldsSize(mask); }

std::uint32_t View_GroupsOfType::execute(SongQuery& query) {
    // The base class takes its key from condition 0, so whatever the caller had set there is
    // replaced.
    query.conditions[0].setInteger(static_cast<std::int32_t>(type_));
    const std::uint32_t mask = query.mask;
    // The base class reads with the group name's mask. The name and the songs field are both one
    // text, so the record keeps the layout that fieldsSize reports. Afterwards the caller gets its
    // own mask back.
    query.mask = kGroupNameField;
    View_TableWhereEqual::execute(query);
    query.mask = mask;
    return kSuccess;
}

}  // namespace Parvel::Services::Media
