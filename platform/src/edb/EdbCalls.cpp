// The EDB calls over the volume files. Each call notes itself in the journal and may be made to fail.

#include "EdbStore.h"

#include "platform/DevicePath.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace edb {
// One column of the current record as a read found it; bytes stay valid until the walk moves.
struct ReadColumn {
    bool present;
    const unsigned char* bytes;
    std::size_t units;
    sqlite3_int64 integer;
};
}  // namespace edb

// One opened table: its schema, the sort order it walks and the walk's statement, whose current row is the
// current record.
struct EdbOpenTable {
    std::shared_ptr<edb::VolumeFile> volume;  // first: outlives the statements borrowed from it
    edb::TableSchema schema;
    std::optional<SORTORDERSPECEX> sortOrder;
    std::string columns;  // "oid, p.., p.." in declaration order
    std::string allRecords;  // the SELECT of every record in the sort order
    edb::CachedStatement walk;
    bool walkIsAll = false;          // walk is the allRecords statement
    edb::CachedStatement idleAll;    // the allRecords statement between walks, reset
    bool positioned = false;   // the handle stands on a record: walk's, or one of a clear's following records
    CEOID current = 0;         // its object id
    bool atFirst = false;      // it is the first of every record in the sort order
    sqlite3_int64 firstAt = 0;  // the connection's count of changes when it was found first
    // A clear: the handle deleted the first record it stood on, and the connection changed nothing else since
    // (its count of changes was this), so the record after it in walk order is now the first.
    std::optional<sqlite3_int64> firstDeletedAt;
    // The records after the ones a clear deleted, in walk order, read at the clear's second seek to the
    // beginning; each seek after a deleted first one answers the next of them (nextFollowing) without a walk.
    std::optional<std::vector<CEOID>> following;
    std::size_t nextFollowing = 0;
    bool walkIsEqual = false;  // walk holds only the records equal to a seek's values
    // The columns of the property ids read last: a read loop asks for the same ones each time.
    std::vector<CEPROPID> readIds;
    std::vector<int> readColumns;
    std::vector<edb::ReadColumn> readValues;
    // A clear deletes and a fill writes one record a call: the statements and the property ids the insert was
    // made for stay with the handle until it closes instead of going back to the volume's cache each call.
    edb::CachedStatement erase;
    edb::CachedStatement insert;
    std::vector<edb::BoundText> insertTexts;  // the insert's text parameters, one slot per value
    std::vector<CEPROPID> insertIds;
};

namespace {

bool SameSortOrder(const SORTORDERSPECEX& a, const SORTORDERSPECEX& b) {
    if (a.wNumProps != b.wNumProps || a.wKeyFlags != b.wKeyFlags) return false;
    for (WORD i = 0; i < a.wNumProps; ++i) {
        if (a.rgPropID[i] != b.rgPropID[i] ||
            (a.rgdwFlags[i] & CEDB_SORT_DESCENDING) != (b.rgdwFlags[i] & CEDB_SORT_DESCENDING)) {
            return false;
        }
    }
    return true;
}

template <class T>
T Fail(DWORD error, T result = T{}) {
    SetLastError(error);
    return result;
}

// Runs body unless a failure was injected, and notes the outcome (a zero result is a failure).
template <class Body>
auto Call(EdbCall call, Body body) -> decltype(body()) {
    using Result = decltype(body());
    if (edb::Enter(call) != 0) return Result{};
    const Result result = body();
    edb::Leave(call, result != Result{});
    return result;
}

sqlite3_int64 TotalChanges(const EdbOpenTable& table) { return sqlite3_total_changes64(table.volume->connection()); }

CEOID Step(EdbOpenTable& table) {
    table.atFirst = false;
    if (sqlite3_step(table.walk.get()) != SQLITE_ROW) {
        table.positioned = false;
        return Fail<CEOID>(ERROR_NO_MORE_ITEMS);
    }
    table.positioned = true;
    table.current = static_cast<CEOID>(sqlite3_column_int64(table.walk.get(), 0));
    return table.current;
}

// Ends the walk: the next seek starts afresh. A clear seeks to the beginning once a record, so the statement of
// every record stays with the handle, reset, for the next walk.
void EndWalk(EdbOpenTable& table) {
    if (table.walkIsAll && table.walk) {
        sqlite3_reset(table.walk.get());
        table.idleAll = std::move(table.walk);
    }
    table.walk.reset();
    table.walkIsAll = false;
    table.walkIsEqual = false;
    table.positioned = false;
    table.atFirst = false;
}

void ForgetClear(EdbOpenTable& table) {
    table.firstDeletedAt.reset();
    table.following.reset();
    table.nextFollowing = 0;
}

void EndWalkAndClear(EdbOpenTable& table) {
    EndWalk(table);
    ForgetClear(table);
}

CEOID SeekBeginning(EdbOpenTable& table) {
    table.walk = table.idleAll ? std::move(table.idleAll) : table.volume->take(table.allRecords);
    table.walkIsAll = true;
    table.walkIsEqual = false;
    table.positioned = false;
    if (!table.walk) return 0;
    const CEOID first = Step(table);
    table.atFirst = first != 0;
    table.firstAt = TotalChanges(table);
    return first;
}

// A handle standing on one of a clear's following records has no walk. Every call but the seek to the
// beginning and the delete of that record walks afresh up to it, standing where the walk would have stood
// (past the end, should another handle have deleted it since); a clear deleted earlier records, so the walk
// is not kept.
void SettleDeletedFirst(EdbOpenTable& table) {
    if (table.positioned && !table.walk) {
        const CEOID record = table.current;
        EndWalkAndClear(table);
        for (CEOID oid = SeekBeginning(table); oid != 0 && oid != record;) oid = Step(table);
        return;
    }
    if (table.firstDeletedAt || table.following) EndWalkAndClear(table);
}

// A clear seeks to the beginning and deletes the record found there, once a record. While nothing but this
// handle's deletes of the first record changed the connection, the first record is the one after the last
// deleted in walk order. Inside the transaction our deletes began, nobody else can write.
bool SeeksAfterDeletedFirst(const EdbOpenTable& table) {
    return table.firstDeletedAt && sqlite3_get_autocommit(table.volume->connection()) == 0 &&
           TotalChanges(table) == *table.firstDeletedAt;
}

// The object ids of every record in walk order, as the table is now; false when the query failed.
bool ReadFollowing(EdbOpenTable& table) {
    const SORTORDERSPECEX* order = table.sortOrder ? &*table.sortOrder : nullptr;
    const edb::CachedStatement oids = table.volume->take("SELECT oid FROM " + edb::RecordTableName(table.schema.oid) +
                                                         " ORDER BY " + edb::OrderClause(order));
    if (!oids) return false;
    std::vector<CEOID> following;
    int result;
    while ((result = sqlite3_step(oids.get())) == SQLITE_ROW) {
        following.push_back(static_cast<CEOID>(sqlite3_column_int64(oids.get(), 0)));
    }
    if (result != SQLITE_DONE) return false;
    table.following = std::move(following);
    table.nextFollowing = 0;
    return true;
}

// Stepping a walk after a delete makes SQLite find its place again from the root, and a walk reads every
// column of each row: the records after the first deleted are read once instead, as object ids, and the
// handle stands on each in turn without a walk. Their deletes wait (ContinuesClear); with none left, every
// record the table holds is one of them, so the table is emptied in one statement and walked afresh.
CEOID SeekBeginningAfterDeletedFirst(EdbOpenTable& table) {
    table.firstDeletedAt.reset();
    if (!table.following) ReadFollowing(table);
    if (!table.following || table.nextFollowing == table.following->size()) {
        if (table.following) table.volume->emptyTableOfDeferred(&table, table.schema.oid, table.following->size());
        table.volume->settleDeletes();
        EndWalkAndClear(table);
        return SeekBeginning(table);
    }
    table.current = (*table.following)[table.nextFollowing++];
    table.positioned = true;
    table.atFirst = true;
    table.firstAt = TotalChanges(table);
    return table.current;
}

bool BindValue(sqlite3_stmt* statement, int index, const CEPROPVAL& value) {
    switch (TypeOfProperty(value.propid)) {
    case CEVT_I4:
        sqlite3_bind_int64(statement, index, value.val.iVal);
        return true;
    case CEVT_LPWSTR:
        edb::BindText(statement, index, value.val.lpwstr ? std::u16string_view(value.val.lpwstr) : u"");
        return true;
    default:
        return false;
    }
}

// The delete of the record a clear stands on after its first: one of the records read after the first was
// deleted, with nothing else changed since it was found.
bool ContinuesClear(const EdbOpenTable& table, CEOID oid) {
    return table.following && !table.walk && table.positioned && table.atFirst && table.current == oid &&
           TotalChanges(table) == table.firstAt;
}

CEOID SeekFirstEqual(EdbOpenTable& table, const CEPROPVAL* values, WORD count) {
    const SORTORDERSPECEX* order = table.sortOrder ? &*table.sortOrder : nullptr;
    if (!order || !values || count == 0 || count > order->wNumProps) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
    for (WORD i = 0; i < count; ++i) {
        if (values[i].propid != order->rgPropID[i]) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
    }
    std::string where;
    for (WORD i = 0; i < count; ++i) {
        where += (i ? " AND " : " WHERE ") + edb::ColumnName(order->rgPropID[i]) + " = ?" + std::to_string(i + 1);
    }
    table.walk = table.volume->take("SELECT " + table.columns + " FROM " + edb::RecordTableName(table.schema.oid) +
                                    where + " ORDER BY " + edb::OrderClause(order));
    table.walkIsAll = false;
    table.walkIsEqual = true;
    table.positioned = false;
    if (!table.walk) return 0;
    for (WORD i = 0; i < count; ++i) {
        if (!BindValue(table.walk.get(), i + 1, values[i])) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
    }
    return Step(table);
}

// Deletes one record, kept on disk when it returns (or joining the open batch): ERROR_SUCCESS, or why not.
DWORD EraseRecord(EdbOpenTable& table, CEOID oid) {
    if (!table.erase) {
        table.erase = table.volume->take(edb::DeleteRecordSql(table.schema.oid));
        if (!table.erase) return ERROR_GEN_FAILURE;
    }
    sqlite3_stmt* erase = table.erase.get();
    sqlite3_bind_int64(erase, 1, oid);
    // A batch that lost a write is lost whole: nothing more joins it.
    if (const DWORD lost = table.volume->batchError(); lost != ERROR_SUCCESS) return lost;
    int changes = 0;
    const int result = table.volume->write([&] {
        const int step = sqlite3_step(erase);
        sqlite3_reset(erase);
        changes = sqlite3_changes(table.volume->connection());
        return step;
    });
    if (result != SQLITE_DONE) return table.volume->failWrite(result);
    return changes == 0 ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

}  // namespace

BOOL CeMountDBVolEx(CEGUID* volume, const char16_t* path, const CEVOLUMEOPTIONS* /*options*/, DWORD creation) {
    return Call(EdbCall::Mount, [&]() -> BOOL {
        if (!volume || !path || creation != OPEN_EXISTING) return Fail<BOOL>(ERROR_INVALID_PARAMETER);
        const FileResult<std::filesystem::path> file = HostPath(path);
        if (!file) return Fail<BOOL>(static_cast<DWORD>(file.error()));
        const std::optional<CEGUID> mounted = edb::Mount(*file);
        if (!mounted) return 0;
        *volume = *mounted;
        return 1;
    });
}

BOOL CeUnmountDBVol(const CEGUID* volume) {
    return Call(EdbCall::Unmount, [&]() -> BOOL { return edb::Unmount(volume) ? 1 : 0; });
}

BOOL CeBeginTransaction(const CEGUID* volume) {
    return Call(EdbCall::BeginTransaction, [&]() -> BOOL {
        const std::shared_ptr<edb::VolumeFile> file = edb::MountedVolume(volume);
        if (!file) return Fail<BOOL>(ERROR_INVALID_HANDLE);
        const auto lock = file->lock();
        const DWORD error = file->beginBatch();
        return error == ERROR_SUCCESS ? 1 : Fail<BOOL>(error);
    });
}

BOOL CeEndTransaction(const CEGUID* volume, BOOL commit) {
    return Call(EdbCall::EndTransaction, [&]() -> BOOL {
        const std::shared_ptr<edb::VolumeFile> file = edb::MountedVolume(volume);
        if (!file) return Fail<BOOL>(ERROR_INVALID_HANDLE);
        const auto lock = file->lock();
        const DWORD error = file->endBatch(commit != 0);
        return error == ERROR_SUCCESS ? 1 : Fail<BOOL>(error);
    });
}

CEOID CeCreateDatabaseWithProps(const CEGUID* volume, const CEDBASEINFOEX* info, DWORD propertyCount,
                                const CEPROPSPEC* properties) {
    return Call(EdbCall::CreateDatabase, [&]() -> CEOID {
        const std::shared_ptr<edb::VolumeFile> file = edb::MountedVolume(volume);
        if (!file) return 0;
        const auto lock = file->lock();
        if (!info || (propertyCount && !properties) || !(info->dwFlags & CEDB_VALIDNAME)) {
            return Fail<CEOID>(ERROR_INVALID_PARAMETER);
        }
        const std::u16string_view name(info->szDbaseName,
                                       std::char_traits<char16_t>::length(info->szDbaseName));
        if (name.empty() || name.size() >= CEDB_MAXDBASENAMELEN) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
        std::vector<CEPROPID> ids;
        for (DWORD i = 0; i < propertyCount; ++i) {
            const WORD type = TypeOfProperty(properties[i].propid);
            if (type != CEVT_I4 && type != CEVT_LPWSTR) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
            ids.push_back(properties[i].propid);
        }
        std::vector<SORTORDERSPECEX> orders;
        const WORD orderCount = (info->dwFlags & CEDB_VALIDSORTSPEC) ? info->wNumSortOrder : 0;
        if (orderCount > CEDB_MAXSORTORDER) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
        for (WORD k = 0; k < orderCount; ++k) {
            const SORTORDERSPECEX& order = info->rgSortSpecs[k];
            if (order.wVersion != SORTORDERSPECEX_VERSION || order.wNumProps == 0 ||
                order.wNumProps > CEDB_MAXSORTPROP) {
                return Fail<CEOID>(ERROR_INVALID_PARAMETER);
            }
            for (WORD i = 0; i < order.wNumProps; ++i) {
                if (std::find(ids.begin(), ids.end(), order.rgPropID[i]) == ids.end()) {
                    return Fail<CEOID>(ERROR_INVALID_PARAMETER);
                }
            }
            orders.push_back(order);
        }
        return file->createTable(name, (info->dwFlags & CEDB_VALIDTYPE) ? info->dwDbaseType : 0, ids, orders);
    });
}

CEHANDLE CeOpenDatabaseInSession(void* /*session*/, const CEGUID* volume, CEOID* oid, const char16_t* name,
                                 const SORTORDERSPECEX* sortOrder, DWORD /*flags*/, void* /*notify*/) {
    return Call(EdbCall::Open, [&]() -> CEHANDLE {
        std::shared_ptr<edb::VolumeFile> file = edb::MountedVolume(volume);
        if (!file) return nullptr;
        const auto lock = file->lock();
        if ((oid && *oid != 0) || !name) return Fail<CEHANDLE>(ERROR_INVALID_PARAMETER);
        std::optional<edb::TableSchema> schema = file->findTable(name);
        if (!schema) return nullptr;
        auto table = std::make_unique<EdbOpenTable>();
        if (sortOrder) {
            const auto declared = std::find_if(schema->sortOrders.begin(), schema->sortOrders.end(),
                                               [&](const SORTORDERSPECEX& order) { return SameSortOrder(order, *sortOrder); });
            if (declared == schema->sortOrders.end()) return Fail<CEHANDLE>(ERROR_INVALID_PARAMETER);
            table->sortOrder = *declared;
        }
        table->columns = "oid";
        for (CEPROPID id : schema->properties) table->columns += ", " + edb::ColumnName(id);
        table->allRecords = "SELECT " + table->columns + " FROM " + edb::RecordTableName(schema->oid) + " ORDER BY " +
                            edb::OrderClause(table->sortOrder ? &*table->sortOrder : nullptr);
        if (oid) *oid = schema->oid;
        table->volume = std::move(file);
        table->schema = std::move(*schema);
        return table.release();
    });
}

CEOID CeSeekDatabaseEx(CEHANDLE table, DWORD seekType, DWORD_PTR value, WORD valueCount, DWORD* index) {
    return Call(EdbCall::Seek, [&]() -> CEOID {
        if (!table) return Fail<CEOID>(ERROR_INVALID_HANDLE);
        const auto lock = table->volume->lock();
        if (index) *index = 0;
        if (seekType != CEDB_SEEK_BEGINNING) {
            table->volume->settleDeletes();
            SettleDeletedFirst(*table);
        }
        switch (seekType) {
        case CEDB_SEEK_BEGINNING:
            if (value != 0) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
            if (SeeksAfterDeletedFirst(*table)) return SeekBeginningAfterDeletedFirst(*table);
            table->volume->settleDeletes();
            EndWalkAndClear(*table);
            return SeekBeginning(*table);
        case CEDB_SEEK_CURRENT:
            if (value != 1) return Fail<CEOID>(ERROR_INVALID_PARAMETER);  // the walk only moves forward by one
            // A table just opened stands on its first record: one on is the second.
            if (!table->walk && SeekBeginning(*table) == 0) return 0;
            if (!table->positioned) return Fail<CEOID>(ERROR_NO_MORE_ITEMS);
            return Step(*table);
        case CEDB_SEEK_VALUEFIRSTEQUAL:
            EndWalk(*table);
            return SeekFirstEqual(*table, reinterpret_cast<const CEPROPVAL*>(value), valueCount);
        case CEDB_SEEK_VALUENEXTEQUAL:
            if (!table->walkIsEqual) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
            if (!table->positioned) return Fail<CEOID>(ERROR_NO_MORE_ITEMS);
            return Step(*table);
        default:
            return Fail<CEOID>(ERROR_INVALID_PARAMETER);
        }
    });
}

CEOID CeReadRecordProps(CEHANDLE table, DWORD flags, WORD* count, const CEPROPID* propertyIds, BYTE** buffer,
                        DWORD* size) {
    return Call(EdbCall::Read, [&]() -> CEOID {
        if (!table) return Fail<CEOID>(ERROR_INVALID_HANDLE);
        const auto lock = table->volume->lock();
        if (!count || !buffer || !size) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
        table->volume->settleDeletes();
        SettleDeletedFirst(*table);
        // A table just opened stands on its first record.
        if (!table->walk && SeekBeginning(*table) == 0) return 0;
        if (!table->positioned) return Fail<CEOID>(ERROR_NO_MORE_ITEMS);
        sqlite3_stmt* row = table->walk.get();
        const std::vector<CEPROPID>& declared = table->schema.properties;
        const WORD wanted = propertyIds ? *count : static_cast<WORD>(declared.size());

        // Columns of the wanted properties (-1: not declared) and the bytes their texts need.
        const CEPROPID* wantedIds = propertyIds ? propertyIds : declared.data();
        if (table->readIds.size() != wanted || !std::equal(wantedIds, wantedIds + wanted, table->readIds.begin())) {
            table->readIds.assign(wantedIds, wantedIds + wanted);
            table->readColumns.resize(wanted);
            for (WORD i = 0; i < wanted; ++i) {
                const std::optional<std::size_t> column = table->schema.columnOf(wantedIds[i]);
                table->readColumns[i] = column ? static_cast<int>(*column) + 1 : -1;
            }
        }
        const std::vector<int>& columns = table->readColumns;
        // Each column's value, read once (the pointers stay valid until the walk moves).
        using Column = edb::ReadColumn;
        std::vector<Column>& values_ = table->readValues;
        values_.resize(wanted);
        std::size_t textUnits = 0;
        for (WORD i = 0; i < wanted; ++i) {
            Column& column = values_[i];
            column.present = false;
            if (columns[i] <= 0) continue;
            // One call into the statement a column; the value's own accessors need no lock.
            sqlite3_value* value = sqlite3_column_value(row, columns[i]);
            column.present = sqlite3_value_type(value) != SQLITE_NULL;
            if (!column.present) continue;
            if (TypeOfProperty(wantedIds[i]) == CEVT_LPWSTR) {
                column.bytes = static_cast<const unsigned char*>(sqlite3_value_blob(value));
                column.units = static_cast<std::size_t>(sqlite3_value_bytes(value)) / 2;
                textUnits += column.units + 1;
            } else {
                column.integer = sqlite3_value_int64(value);
            }
        }
        const std::size_t needed = wanted * sizeof(CEPROPVAL) + textUnits * sizeof(char16_t);
        if (needed > 0xFFFFFFFFu) return Fail<CEOID>(ERROR_INSUFFICIENT_BUFFER);
        if (*size < needed || !*buffer) {
            if (!(flags & CEDB_ALLOWREALLOC)) return Fail<CEOID>(ERROR_INSUFFICIENT_BUFFER);
            void* grown = std::realloc(*buffer, needed ? needed : 1);
            if (!grown) return Fail<CEOID>(ERROR_NOT_ENOUGH_MEMORY);
            *buffer = static_cast<BYTE*>(grown);
            *size = static_cast<DWORD>(needed);
        }

        auto* values = reinterpret_cast<CEPROPVAL*>(*buffer);
        auto* text = reinterpret_cast<char16_t*>(*buffer + wanted * sizeof(CEPROPVAL));
        for (WORD i = 0; i < wanted; ++i) {
            CEPROPVAL value;
            value.propid = wantedIds[i];
            const Column& column = values_[i];
            if (!column.present) {
                value.wFlags = CEDB_PROPNOTFOUND;
            } else if (TypeOfProperty(value.propid) == CEVT_LPWSTR) {
                edb::DecodeText(column.bytes, column.units, text);
                text[column.units] = u'\0';
                value.val.lpwstr = text;
                text += column.units + 1;
            } else {
                value.val.iVal = static_cast<LONG>(column.integer);
            }
            std::memcpy(&values[i], &value, sizeof value);
        }
        *count = wanted;
        return table->current;
    });
}

CEOID CeWriteRecordProps(CEHANDLE table, CEOID oid, WORD count, const CEPROPVAL* values) {
    return Call(EdbCall::Write, [&]() -> CEOID {
        if (!table) return Fail<CEOID>(ERROR_INVALID_HANDLE);
        const auto lock = table->volume->lock();
        // Records are only added here; the audio program rewrites its own tables.
        if (oid != 0 || (count && !values)) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
        table->volume->settleDeletes();
        // A batch that lost a write is lost whole: nothing more joins it.
        if (const DWORD lost = table->volume->batchError(); lost != ERROR_SUCCESS) return Fail<CEOID>(lost);
        const bool sameIds = table->insert && table->insertIds.size() == count &&
                             std::equal(table->insertIds.begin(), table->insertIds.end(), values,
                                        [](CEPROPID id, const CEPROPVAL& value) { return id == value.propid; });
        if (!sameIds) {
            // The object id is left out, so SQLite gives the next one.
            std::string columns;
            std::string parameters;
            for (WORD i = 0; i < count; ++i) {
                if (!table->schema.columnOf(values[i].propid)) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
                columns += (i ? ", " : "") + edb::ColumnName(values[i].propid);
                parameters += (i ? ", ?" : "?") + std::to_string(i + 1);
            }
            const std::string records = edb::RecordTableName(table->schema.oid);
            table->insertIds.clear();
            table->insertTexts.clear();
            table->insert = table->volume->take(count == 0 ? "INSERT INTO " + records + " DEFAULT VALUES"
                                                           : "INSERT INTO " + records + "(" + columns + ") VALUES(" +
                                                                 parameters + ")");
            if (!table->insert) return Fail<CEOID>(ERROR_INVALID_PARAMETER);  // the same property twice
            for (WORD i = 0; i < count; ++i) table->insertIds.push_back(values[i].propid);
            table->insertTexts.resize(count);
        }
        // Integers are bound for each record; a text only when it differs from the one the parameter holds.
        sqlite3_stmt* insert = table->insert.get();
        for (WORD i = 0; i < count; ++i) {
            if (TypeOfProperty(values[i].propid) == CEVT_LPWSTR) {
                table->insertTexts[i].bind(insert, i + 1, values[i].val.lpwstr);
            } else if (!BindValue(insert, i + 1, values[i])) {
                return Fail<CEOID>(ERROR_INVALID_PARAMETER);
            }
        }
        // Kept on disk when the call returns, or part of the batch the caller began.
        CEOID added = 0;
        const int result = table->volume->write([&] {
            const int step = sqlite3_step(insert);
            sqlite3_reset(insert);
            added = static_cast<CEOID>(sqlite3_last_insert_rowid(table->volume->connection()));
            return step;
        });
        if ((result & 0xFF) == SQLITE_CONSTRAINT) return Fail<CEOID>(ERROR_ALREADY_EXISTS);
        if (result != SQLITE_DONE) return Fail<CEOID>(table->volume->failWrite(result));
        return added;
    });
}

BOOL CeDeleteRecord(CEHANDLE table, CEOID oid) {
    return Call(EdbCall::Delete, [&]() -> BOOL {
        if (!table) return Fail<BOOL>(ERROR_INVALID_HANDLE);
        const auto lock = table->volume->lock();
        // Deferred deletes are answered before they are made: only inside a batch, which keeps them or none.
        if (table->volume->inBatch() && ContinuesClear(*table, oid)) {
            // Made with the clear's end, or before anything else uses the volume.
            table->volume->deferDelete(table, table->schema.oid, oid);
            EndWalk(*table);
            table->firstDeletedAt = TotalChanges(*table);
            return 1;
        }
        table->volume->settleDeletes();
        // Deleting the first record the handle stands on, with nothing written since it was found, keeps the
        // clear's place for the next seek to the beginning; any other delete loses the handle's place, and the
        // next seek starts afresh.
        const bool deletingFirst =
            table->atFirst && table->positioned && table->current == oid && TotalChanges(*table) == table->firstAt;
        const DWORD error = EraseRecord(*table, oid);
        if (error != ERROR_SUCCESS || !deletingFirst) {
            EndWalkAndClear(*table);
            return error == ERROR_SUCCESS ? 1 : Fail<BOOL>(error);
        }
        EndWalk(*table);
        table->firstDeletedAt = TotalChanges(*table);
        return 1;
    });
}

BOOL CloseHandle(CEHANDLE table) {
    // A handle cannot be closed twice, so even a close made to fail releases it; its statements go back to the
    // volume while the volume's lock is held (declared first, released last).
    const std::shared_ptr<edb::VolumeFile> volume = table ? table->volume : nullptr;
    std::unique_lock<std::recursive_mutex> lock;
    if (volume) lock = volume->lock();
    const std::unique_ptr<EdbOpenTable> closing(table);
    if (closing) closing->volume->settleDeletes();
    return Call(EdbCall::Close, [&]() -> BOOL {
        if (!closing) return Fail<BOOL>(ERROR_INVALID_HANDLE);
        return 1;
    });
}

}  // namespace platform
