/*
 * Fills a volume file with tables and records, writing through VolumeFile and plain SQL. The
 * constructor opens the file and begins a transaction, commit() keeps the work so far and begins
 * the next one, and the destructor commits the rest. A table must be created before records are
 * added, since addRecord looks it up by name and takes its columns from the property ids. Failures
 * in the constructor and the building methods are thrown as std::runtime_error.
 */
#include "platform/VolumeBuilder.h"

#include "EdbStore.h"

#include "platform/DevicePath.h"

#include <initializer_list>
#include <stdexcept>

namespace platform {
namespace {

constexpr CEPROPID Text(WORD index) { return MakePropertyId(index, CEVT_LPWSTR); }
constexpr CEPROPID Integer(WORD index) { return MakePropertyId(index, CEVT_I4); }

// Lists the properties from the most significant key down. firstFlags applies to the first
// property alone, and the list must fit rgPropID.
SORTORDERSPECEX Order(std::initializer_list<CEPROPID> properties, WORD keyFlags = 0, DWORD firstFlags = 0) {
    SORTORDERSPECEX order;
    order.wKeyFlags = keyFlags;
    for (CEPROPID id : properties) order.rgPropID[order.wNumProps++] = id;
    order.rgdwFlags[0] = firstFlags;
    return order;
}

// The songs tables' fields: path, album, title, artist, genre, composer, selector, state, track, album art.
const std::vector<CEPROPID> kSongFields = {Text(0),    Text(1),    Text(2),    Text(3),    Text(4),
                                           Text(5),    Integer(6), Integer(7), Integer(8), Text(9)};

// The indexes here must match kSongFields. The unique path order makes a second song with the same
// path fail in addRecord.
std::vector<SORTORDERSPECEX> SongOrders() {
    const CEPROPID path = Text(0), album = Text(1), artist = Text(3), genre = Text(4), composer = Text(5);
    return {Order({path}, CEDB_SORT_UNIQUE), Order({artist}), Order({album}), Order({genre}), Order({composer}),
            Order({Integer(7)}, 0, CEDB_SORT_DESCENDING), Order({artist, album}), Order({genre, artist}),
            Order({genre, album}), Order({composer, artist}), Order({composer, album}),
            Order({genre, artist, album})};
}

// The number is the thread's last error, which SQLite itself does not set, so callers put SQLite's
// message in the text where they have one.
[[noreturn]] void Throw(const std::string& what) {
    throw std::runtime_error("volume builder: " + what + " (error " + std::to_string(GetLastError()) + ")");
}

void Exec(edb::VolumeFile& file, const std::string& sql) {
    if (!file.exec(sql.c_str())) Throw(sql + ": " + sqlite3_errmsg(file.connection()));
}

CEOID TableId(edb::VolumeFile& file, std::u16string_view name) {
    const std::optional<edb::TableSchema> schema = file.findTable(name);
    if (!schema) Throw("no table");
    return schema->oid;
}

}  // namespace

VolumeBuilder::VolumeBuilder(std::u16string_view devicePath) {
    const FileResult<std::filesystem::path> host = HostPath(devicePath);
    if (!host) Throw("no host path");
    // A failure here needs no check: without the directory the open below fails and throws.
    std::error_code ignored;
    std::filesystem::create_directories(host->parent_path(), ignored);
    // With true, a missing file is created; an existing volume keeps its tables, as the schema is
    // made with IF NOT EXISTS.
    file_ = edb::VolumeFile::Open(*host, true);
    if (!file_) Throw("cannot open " + host->string());
    // One transaction for many inserts spares a disk sync for each. It must begin after Open,
    // because SQLite cannot switch to WAL inside a transaction.
    Exec(*file_, "BEGIN");
}

// file_ is set here, because a constructor that throws runs no destructor. exec reports failure by
// its result alone, so call commit() first to learn whether the records were kept.
VolumeBuilder::~VolumeBuilder() { file_->exec("COMMIT"); }

// sqlite3_exec stops at the first error, so no new transaction begins if the commit fails.
void VolumeBuilder::commit() { Exec(*file_, "COMMIT; BEGIN"); }

void VolumeBuilder::createTable(std::u16string_view name, const std::vector<CEPROPID>& properties,
                                const std::vector<SORTORDERSPECEX>& sortOrders) {
    // createTable works in a savepoint: a failure undoes this table alone and leaves the builder's
    // transaction open. 0 is its failure value.
    if (file_->createTable(name, 0, properties, sortOrders) == 0) Throw("cannot create a table");
}

void VolumeBuilder::dropTable(std::u16string_view name) {
    const std::string oid = std::to_string(TableId(*file_, name));
    // The indexes go with the record table, but the schema rows must be deleted by hand. SQLite
    // may give a freed oid to the next table, whose property rows would then collide with the old
    // ones on (table_oid, position).
    Exec(*file_, "DROP TABLE " + edb::RecordTableName(TableId(*file_, name)) + "; DELETE FROM edb_tables WHERE oid = " +
                     oid + "; DELETE FROM edb_properties WHERE table_oid = " + oid +
                     "; DELETE FROM edb_sortorders WHERE table_oid = " + oid);
}

void VolumeBuilder::addRecord(std::u16string_view table, const std::vector<Value>& values) {
    // Two values for table 5 give INSERT INTO t5(oid, pA, pB) VALUES(NULL, ?1, ?2), with A and B
    // the property ids. The NULL oid lets SQLite pick the record's number, and properties not
    // listed stay NULL, that is, absent.
    std::string columns = "oid", parameters = "NULL";
    for (std::size_t i = 0; i < values.size(); ++i) {
        columns += ", " + edb::ColumnName(values[i].id);
        parameters += ", ?" + std::to_string(i + 1);
    }
    const edb::Statement insert =
        edb::Prepare(file_->connection(), "INSERT INTO " + edb::RecordTableName(TableId(*file_, table)) + "(" +
                                              columns + ") VALUES(" + parameters + ")");
    // Preparing fails when a column does not exist, which is how an undeclared property shows up.
    if (!insert) Throw("a property the table does not declare");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        if (const auto* integer = std::get_if<LONG>(&values[i].value)) {
            sqlite3_bind_int64(insert.get(), index, *integer);
        } else {
            // BindText stores big-endian units, so SQLite's bytewise comparison sorts by code
            // unit, and an empty text stays a present value instead of NULL.
            edb::BindText(insert.get(), index, std::get<std::u16string>(values[i].value));
        }
    }
    // A duplicate in a unique sort order fails here; records added earlier stay in the open
    // transaction.
    if (sqlite3_step(insert.get()) != SQLITE_DONE) Throw(sqlite3_errmsg(file_->connection()));
}

void VolumeBuilder::clearTable(std::u16string_view table) {
    // Removes the records only; the table, its schema rows and its indexes stay usable.
    Exec(*file_, "DELETE FROM " + edb::RecordTableName(TableId(*file_, table)));
}

void VolumeBuilder::songTable(std::u16string_view storage) { createTable(storage, kSongFields, SongOrders()); }

void VolumeBuilder::libraryTables() {
    createTable(u"user_playlist", {Text(0), Integer(1), Integer(2), Text(3)},
                {Order({Text(0)}), Order({Integer(1), Text(0)})});
    // The unique order allows one entry for each playlist and position.
    createTable(u"user_playlist_title", {Integer(0), Integer(1), Text(2), Text(3)},
                {Order({Integer(0), Integer(1)}, CEDB_SORT_UNIQUE)});
    createTable(u"group_info", {Text(0), Integer(1), Text(2)}, {Order({Integer(1), Text(2)}, CEDB_SORT_UNIQUE)});
}

void VolumeBuilder::addSong(std::u16string_view storage, const Song& song) {
    std::vector<Value> values;
    // The place in this array is the property index, so its order must follow kSongFields: path 0
    // to composer 5.
    const std::optional<std::u16string>* texts[] = {&song.path,  &song.album,    &song.title,
                                                    &song.artist, &song.genre, &song.composer};
    for (WORD i = 0; i < 6; ++i) {
        // A missing text gets no column and reads back as absent, unlike an empty one.
        if (*texts[i]) values.push_back({Text(i), **texts[i]});
    }
    values.push_back({Integer(6), song.selector});
    values.push_back({Integer(7), song.state});
    values.push_back({Integer(8), song.track});
    if (song.albumArt) values.push_back({Text(9), *song.albumArt});
    addRecord(storage, values);
}

// Neither sort order of user_playlist is unique, so playlists of the same name can coexist.
void VolumeBuilder::addPlaylist(std::u16string_view name, LONG kind, LONG id, std::u16string_view file) {
    addRecord(u"user_playlist", {{Text(0), std::u16string(name)}, {Integer(1), kind}, {Integer(2), id},
                                 {Text(3), std::u16string(file)}});
}

void VolumeBuilder::addPlaylistEntry(LONG playlist, LONG position, std::u16string_view path,
                                     std::u16string_view title) {
    addRecord(u"user_playlist_title", {{Integer(0), playlist}, {Integer(1), position},
                                       {Text(2), std::u16string(path)}, {Text(3), std::u16string(title)}});
}

void VolumeBuilder::addGroup(LONG type, std::u16string_view name) {
    // Text(0) is left absent. A repeated pair of type and name throws, as the table's order on
    // them is unique.
    addRecord(u"group_info", {{Integer(1), type}, {Text(2), std::u16string(name)}});
}

}  // namespace platform
