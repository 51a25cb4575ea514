#include "EdbStore.h"

#include "../storefile/StoreFile.h"
#include "platform/Errors.h"
#include "platform/PersonalFiles.h"


#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace platform::edb {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS edb_tables(oid INTEGER PRIMARY KEY, name BLOB UNIQUE NOT NULL, type INTEGER);"
    "CREATE TABLE IF NOT EXISTS edb_properties(table_oid INTEGER, position INTEGER, propid INTEGER,"
    " PRIMARY KEY(table_oid, position));"
    "CREATE TABLE IF NOT EXISTS edb_sortorders(table_oid INTEGER, position INTEGER, keyflags INTEGER,"
    " props TEXT, PRIMARY KEY(table_oid, position));";

// "id:flags,id:flags": the properties of a sort order as the schema table keeps them.
std::string EncodeSortProperties(const SORTORDERSPECEX& order) {
    std::string text;
    for (WORD i = 0; i < order.wNumProps; ++i) {
        if (i) text += ',';
        text += std::to_string(order.rgPropID[i]) + ':' + std::to_string(order.rgdwFlags[i]);
    }
    return text;
}

SORTORDERSPECEX DecodeSortProperties(WORD keyFlags, const std::string& text) {
    SORTORDERSPECEX order;
    order.wKeyFlags = keyFlags;
    std::size_t position = 0;
    while (position < text.size() && order.wNumProps < CEDB_MAXSORTPROP) {
        const std::size_t colon = text.find(':', position);
        std::size_t end = text.find(',', position);
        if (end == std::string::npos) end = text.size();
        if (colon == std::string::npos || colon > end) break;
        order.rgPropID[order.wNumProps] = static_cast<CEPROPID>(std::stoul(text.substr(position, colon - position)));
        order.rgdwFlags[order.wNumProps] = static_cast<DWORD>(std::stoul(text.substr(colon + 1, end - colon - 1)));
        ++order.wNumProps;
        position = end + 1;
    }
    return order;
}

}  // namespace

DWORD ErrorOfWrite(int sqliteResult) {
    switch (sqliteResult & 0xFF) {
        case SQLITE_FULL: return ERROR_DISK_FULL;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return store_file::ERROR_SHARING_VIOLATION;
        default: return ERROR_GEN_FAILURE;
    }
}

std::optional<std::size_t> TableSchema::columnOf(CEPROPID id) const {
    for (std::size_t i = 0; i < properties.size(); ++i) {
        if (properties[i] == id) return i;
    }
    return std::nullopt;
}

std::shared_ptr<VolumeFile> VolumeFile::Open(const std::filesystem::path& file, bool create) {
    // The library's playlists are the user's own: no other account may read the volume. SQLite gives its log
    // the volume's mode.
    if (create) MakePersonalFile(file);
    sqlite3* db = nullptr;
    // The volume's lock, not SQLite's, keeps one thread at a time on the connection.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        SetLastError(create ? ERROR_GEN_FAILURE : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::shared_ptr<VolumeFile> volume(new VolumeFile(db));
    sqlite3_busy_timeout(db, 5000);
    if (create && !volume->exec(kSchema)) return nullptr;
    // A file that is no volume fails here: it is not a database, or lacks the schema tables.
    Statement probe = Prepare(db, "SELECT 1 FROM sqlite_master WHERE name = 'edb_tables'");
    if (!probe || sqlite3_step(probe.get()) != SQLITE_ROW) {
        SetLastError(ERROR_GEN_FAILURE);
        return nullptr;
    }
    probe.reset();
    // Readers never block the program that writes the file; a batch that was committed survives a power loss.
    // Reads map the file instead of copying each page they visit: a walk of every song of a large library
    // touches most of it.
    if (!volume->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA mmap_size=268435456;")) {
        return nullptr;
    }
    return volume;
}

VolumeFile::~VolumeFile() {
    // A batch still open when the volume goes was never reported kept: it is dropped.
    if (inBatch_) endBatch(false);
    cache_.clear();
    sqlite3_close_v2(db_);
}

CachedStatement VolumeFile::take(const std::string& sql) {
    {
        const std::lock_guard<std::mutex> lock(cacheMutex_);
        const auto found = cache_.find(sql);
        if (found != cache_.end()) {
            Statement statement = std::move(found->second);
            cache_.erase(found);
            return CachedStatement(this, sql, std::move(statement));
        }
    }
    Statement statement = Prepare(db_, sql);
    if (!statement) return {};
    return CachedStatement(this, sql, std::move(statement));
}

void VolumeFile::giveBack(std::string sql, Statement statement) {
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    const std::lock_guard<std::mutex> lock(cacheMutex_);
    cache_.emplace(std::move(sql), std::move(statement));
}

CachedStatement& CachedStatement::operator=(CachedStatement&& other) noexcept {
    if (this != &other) {
        reset();
        owner_ = other.owner_;
        sql_ = std::move(other.sql_);
        statement_ = std::move(other.statement_);
    }
    return *this;
}

void CachedStatement::reset() {
    if (statement_ && owner_) owner_->giveBack(std::move(sql_), std::move(statement_));
    statement_.reset();
}

int VolumeFile::write(const std::function<int()>& step) {
    if (inBatch_) return step();
    // BEGIN and COMMIT of our own: an implicit transaction would wait for the connection's open walks to end
    // before it commits.
    int result = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) return result;
    result = step();
    if (result == SQLITE_DONE) {
        const int committed = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (committed != SQLITE_OK) result = committed;
    }
    // A failed step or commit may leave the transaction open: nothing of it is kept.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
}

DWORD VolumeFile::beginBatch() {
    if (inBatch_) return ERROR_INVALID_PARAMETER;
    settleDeletes();
    const int begun = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (begun != SQLITE_OK) return ErrorOfWrite(begun);
    inBatch_ = true;
    batchError_ = ERROR_SUCCESS;
    batchLock_ = lock();
    return ERROR_SUCCESS;
}

DWORD VolumeFile::endBatch(bool keep) {
    if (!inBatch_) return ERROR_INVALID_PARAMETER;
    settleDeletes();
    DWORD error = batchError_;
    if (error == ERROR_SUCCESS && keep) {
        const int committed = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (committed != SQLITE_OK) error = ErrorOfWrite(committed);
    }
    // A failed or dropped batch may leave the transaction open: none of it is kept.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inBatch_ = false;
    batchError_ = ERROR_SUCCESS;
    if (batchLock_.owns_lock()) batchLock_.unlock();
    return error;
}

DWORD VolumeFile::failWrite(int sqliteResult) {
    const DWORD error = ErrorOfWrite(sqliteResult);
    if (!inBatch_) return error;
    if (batchError_ == ERROR_SUCCESS) batchError_ = error;
    return batchError_;
}

void VolumeFile::deferDelete(const EdbOpenTable* owner, CEOID table, CEOID oid) {
    const std::lock_guard<std::mutex> lock(deferredMutex_);
    if (!deferred_.empty() && (deferredOwner_ != owner || deferredTable_ != table)) makeDeferred();
    deferredOwner_ = owner;
    deferredTable_ = table;
    deferred_.push_back(oid);
    hasDeferred_ = true;
}

void VolumeFile::settleDeferred() {
    const std::lock_guard<std::mutex> lock(deferredMutex_);
    makeDeferred();
}

void VolumeFile::makeDeferred() {
    if (!deferred_.empty()) {
        // The records exist: nothing but their owner's clear has used the connection since they were found.
        const CachedStatement erase = take(DeleteRecordSql(deferredTable_));
        if (!erase) failWrite(sqlite3_errcode(db_));
        for (CEOID oid : deferred_) {
            if (!erase) break;
            sqlite3_bind_int64(erase.get(), 1, oid);
            const int step = sqlite3_step(erase.get());
            sqlite3_reset(erase.get());
            if (step != SQLITE_DONE) failWrite(step);
        }
    }
    deferred_.clear();
    deferredOwner_ = nullptr;
    hasDeferred_ = false;
}

void VolumeFile::emptyTableOfDeferred(const EdbOpenTable* owner, CEOID table, std::size_t count) {
    const std::lock_guard<std::mutex> lock(deferredMutex_);
    if (deferredOwner_ == owner && deferredTable_ == table && deferred_.size() == count) {
        // Without a condition SQLite drops the pages of the table and of its indexes instead of deleting
        // record by record.
        const CachedStatement empty = take("DELETE FROM " + RecordTableName(table));
        if (empty && sqlite3_step(empty.get()) == SQLITE_DONE) deferred_.clear();
    }
    makeDeferred();
}

bool VolumeFile::exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    SetLastError(ERROR_GEN_FAILURE);
    return false;
}

std::optional<TableSchema> VolumeFile::findTable(std::u16string_view name) {
    const CachedStatement table = take("SELECT oid FROM edb_tables WHERE name = ?1");
    if (!table) return std::nullopt;
    BindText(table.get(), 1, name);
    if (sqlite3_step(table.get()) != SQLITE_ROW) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    TableSchema schema;
    schema.oid = static_cast<CEOID>(sqlite3_column_int64(table.get(), 0));
    const CachedStatement properties = take("SELECT propid FROM edb_properties WHERE table_oid = ?1 ORDER BY position");
    const CachedStatement orders = take("SELECT keyflags, props FROM edb_sortorders WHERE table_oid = ?1 ORDER BY position");
    if (!properties || !orders) return std::nullopt;
    sqlite3_bind_int64(properties.get(), 1, schema.oid);
    while (sqlite3_step(properties.get()) == SQLITE_ROW) {
        schema.properties.push_back(static_cast<CEPROPID>(sqlite3_column_int64(properties.get(), 0)));
    }
    sqlite3_bind_int64(orders.get(), 1, schema.oid);
    while (sqlite3_step(orders.get()) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(orders.get(), 1));
        schema.sortOrders.push_back(DecodeSortProperties(static_cast<WORD>(sqlite3_column_int(orders.get(), 0)),
                                                         text ? text : ""));
    }
    return schema;
}

CEOID VolumeFile::createTable(std::u16string_view name, DWORD type, const std::vector<CEPROPID>& properties,
                              const std::vector<SORTORDERSPECEX>& sortOrders) {
    if (!exec("SAVEPOINT create_table")) return 0;
    const auto fail = [this](DWORD error) -> CEOID {
        exec("ROLLBACK TO create_table; RELEASE create_table");
        SetLastError(error);
        return 0;
    };
    Statement insert = Prepare(db_, "INSERT INTO edb_tables(name, type) VALUES(?1, ?2)");
    if (!insert) return fail(ERROR_GEN_FAILURE);
    BindText(insert.get(), 1, name);
    sqlite3_bind_int64(insert.get(), 2, type);
    const int inserted = sqlite3_step(insert.get());
    if (inserted != SQLITE_DONE) return fail(inserted == SQLITE_CONSTRAINT ? ERROR_ALREADY_EXISTS : ERROR_GEN_FAILURE);
    const auto oid = static_cast<CEOID>(sqlite3_last_insert_rowid(db_));

    std::string records = "CREATE TABLE " + RecordTableName(oid) + "(oid INTEGER PRIMARY KEY";
    for (std::size_t i = 0; i < properties.size(); ++i) {
        records += ", " + ColumnName(properties[i]);
        Statement property = Prepare(db_, "INSERT INTO edb_properties VALUES(?1, ?2, ?3)");
        if (!property) return fail(ERROR_GEN_FAILURE);
        sqlite3_bind_int64(property.get(), 1, oid);
        sqlite3_bind_int64(property.get(), 2, static_cast<sqlite3_int64>(i));
        sqlite3_bind_int64(property.get(), 3, properties[i]);
        if (sqlite3_step(property.get()) != SQLITE_DONE) return fail(ERROR_INVALID_PARAMETER);  // a repeated id
    }
    records += ")";
    if (!exec(records.c_str())) return fail(ERROR_GEN_FAILURE);

    for (std::size_t k = 0; k < sortOrders.size(); ++k) {
        const SORTORDERSPECEX& order = sortOrders[k];
        std::string index = std::string((order.wKeyFlags & CEDB_SORT_UNIQUE) ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                            RecordTableName(oid) + "_s" + std::to_string(k) + " ON " + RecordTableName(oid) + "(";
        for (WORD i = 0; i < order.wNumProps; ++i) {
            if (i) index += ", ";
            index += ColumnName(order.rgPropID[i]);
            if (order.rgdwFlags[i] & CEDB_SORT_DESCENDING) index += " DESC";
        }
        index += ")";
        if (!exec(index.c_str())) return fail(ERROR_GEN_FAILURE);
        Statement row = Prepare(db_, "INSERT INTO edb_sortorders VALUES(?1, ?2, ?3, ?4)");
        if (!row) return fail(ERROR_GEN_FAILURE);
        sqlite3_bind_int64(row.get(), 1, oid);
        sqlite3_bind_int64(row.get(), 2, static_cast<sqlite3_int64>(k));
        sqlite3_bind_int64(row.get(), 3, order.wKeyFlags);
        const std::string props = EncodeSortProperties(order);
        sqlite3_bind_text(row.get(), 4, props.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(row.get()) != SQLITE_DONE) return fail(ERROR_GEN_FAILURE);
    }
    if (!exec("RELEASE create_table")) return fail(ERROR_GEN_FAILURE);
    return oid;
}

Statement Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size() + 1), &statement, nullptr) != SQLITE_OK) {
        SetLastError(ERROR_GEN_FAILURE);
    }
    return Statement(statement);
}

void BindText(sqlite3_stmt* statement, int index, std::u16string_view text) {
    if (text.empty()) {
        sqlite3_bind_zeroblob(statement, index, 0);  // a null pointer would bind SQL NULL (absent)
        return;
    }
    // Encoded straight into SQLite's own block, which the statement then owns: no copy of a copy.
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(text.size() * 2));
    if (bytes == nullptr) throw std::bad_alloc();
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<unsigned char>(text[i] >> 8);
        bytes[2 * i + 1] = static_cast<unsigned char>(text[i] & 0xFF);
    }
    sqlite3_bind_blob64(statement, index, bytes, text.size() * 2, sqlite3_free);
}

void BoundText::bind(sqlite3_stmt* statement, int index, const char16_t* text) {
    if (text == nullptr) text = u"";
    // One pass compares with the text bound last while finding the end: in a run of records, albums, artists
    // and art paths repeat. text_ ends in a zero unit and holds none before it.
    std::size_t length = 0;
    while (text[length] != 0 && text[length] == text_[length]) ++length;
    if (bound_ && text[length] == 0 && length == text_.size()) return;
    while (text[length] != 0) ++length;
    text_.assign(text, length);
    if (length == 0) {
        // A null block would bind SQL NULL (absent); an empty text is a present value of no bytes.
        bound_ = sqlite3_bind_zeroblob(statement, index, 0) == SQLITE_OK;
        return;
    }
    // Each unit's slot holds its big-endian byte pair; on a little-endian host the copy is one rotation.
    units_.resize(length);
    std::transform(text_.begin(), text_.end(), units_.begin(), [](char16_t unit) {
        const unsigned char pair[2] = {static_cast<unsigned char>(unit >> 8), static_cast<unsigned char>(unit & 0xFF)};
        char16_t slot;
        std::memcpy(&slot, pair, sizeof slot);
        return slot;
    });
    bound_ = sqlite3_bind_blob64(statement, index, units_.data(), length * sizeof(char16_t), SQLITE_STATIC) ==
             SQLITE_OK;
}

std::size_t ColumnTextUnits(sqlite3_stmt* statement, int column) {
    return static_cast<std::size_t>(sqlite3_column_bytes(statement, column)) / 2;
}

void DecodeText(const unsigned char* bytes, std::size_t units, char16_t* out) {
    // A block copy, then (on a little-endian host) a swap of each unit's bytes, which the compiler vectorizes.
    constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    if (units != 0) std::memcpy(out, bytes, units * sizeof(char16_t));
    if (kLittleEndian) {
        for (std::size_t i = 0; i < units; ++i) out[i] = static_cast<char16_t>((out[i] << 8) | (out[i] >> 8));
    }
}

void CopyColumnText(sqlite3_stmt* statement, int column, char16_t* out) {
    DecodeText(static_cast<const unsigned char*>(sqlite3_column_blob(statement, column)),
               ColumnTextUnits(statement, column), out);
}

std::u16string ColumnText(sqlite3_stmt* statement, int column) {
    std::u16string text(ColumnTextUnits(statement, column), u'\0');
    CopyColumnText(statement, column, text.data());
    return text;
}

std::string RecordTableName(CEOID table) { return "t" + std::to_string(table); }

std::string DeleteRecordSql(CEOID table) { return "DELETE FROM " + RecordTableName(table) + " WHERE oid = ?1"; }

std::string ColumnName(CEPROPID id) { return "p" + std::to_string(id); }

std::string OrderClause(const SORTORDERSPECEX* sortOrder) {
    std::string clause;
    if (sortOrder) {
        for (WORD i = 0; i < sortOrder->wNumProps; ++i) {
            clause += ColumnName(sortOrder->rgPropID[i]);
            clause += (sortOrder->rgdwFlags[i] & CEDB_SORT_DESCENDING) ? " DESC, " : ", ";
        }
    }
    return clause + "oid";
}

}  // namespace platform::edb
