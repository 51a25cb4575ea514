// The EDB calls over the volume files. Each call notes itself in the journal and may be made to fail.

#include "EdbStore.h"

#include "platform/DevicePath.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

// One opened table: its schema, the sort order it walks and the walk's statement, whose current row is the
// current record.
struct EdbOpenTable {
    std::shared_ptr<edb::VolumeFile> volume;
    edb::TableSchema schema;
    std::optional<SORTORDERSPECEX> sortOrder;
    std::string columns;  // "oid, p.., p.." in declaration order
    edb::Statement walk;
    bool positioned = false;   // walk stands on a record
    bool walkIsEqual = false;  // walk holds only the records equal to a seek's values
    edb::Statement equalWalk;  // kept prepared for repeated equal seeks
    WORD equalCount = 0;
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

CEOID Step(EdbOpenTable& table) {
    if (sqlite3_step(table.walk.get()) != SQLITE_ROW) {
        table.positioned = false;
        return Fail<CEOID>(ERROR_NO_MORE_ITEMS);
    }
    table.positioned = true;
    return static_cast<CEOID>(sqlite3_column_int64(table.walk.get(), 0));
}

CEOID SeekBeginning(EdbOpenTable& table) {
    table.walk = edb::Prepare(table.volume->connection(),
                              "SELECT " + table.columns + " FROM " + edb::RecordTableName(table.schema.oid) +
                                  " ORDER BY " + edb::OrderClause(table.sortOrder ? &*table.sortOrder : nullptr));
    table.walkIsEqual = false;
    if (!table.walk) return 0;
    return Step(table);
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

CEOID SeekFirstEqual(EdbOpenTable& table, const CEPROPVAL* values, WORD count) {
    const SORTORDERSPECEX* order = table.sortOrder ? &*table.sortOrder : nullptr;
    if (!order || !values || count == 0 || count > order->wNumProps) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
    for (WORD i = 0; i < count; ++i) {
        if (values[i].propid != order->rgPropID[i]) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
    }
    // The statement is prepared once per handle and value count; the walk borrows it.
    if (!table.equalWalk || table.equalCount != count) {
        table.walk.reset();
        std::string where;
        for (WORD i = 0; i < count; ++i) {
            where += (i ? " AND " : " WHERE ") + edb::ColumnName(order->rgPropID[i]) + " = ?" + std::to_string(i + 1);
        }
        table.equalWalk = edb::Prepare(table.volume->connection(), "SELECT " + table.columns + " FROM " +
                                                                       edb::RecordTableName(table.schema.oid) + where +
                                                                       " ORDER BY " + edb::OrderClause(order));
        if (!table.equalWalk) return 0;
        table.equalCount = count;
    }
    sqlite3_reset(table.equalWalk.get());
    for (WORD i = 0; i < count; ++i) {
        if (!BindValue(table.equalWalk.get(), i + 1, values[i])) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
    }
    if (!table.walkIsEqual) table.walk.reset();
    table.walk.reset(table.equalWalk.release());
    table.walkIsEqual = true;
    return Step(table);
}

// Gives the borrowed equal statement back before the walk changes.
void ReturnEqualWalk(EdbOpenTable& table) {
    if (table.walkIsEqual) {
        table.equalWalk.reset(table.walk.release());
        sqlite3_reset(table.equalWalk.get());
        table.walkIsEqual = false;
    }
    table.walk.reset();
    table.positioned = false;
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

CEOID CeCreateDatabaseWithProps(const CEGUID* volume, const CEDBASEINFOEX* info, DWORD propertyCount,
                                const CEPROPSPEC* properties) {
    return Call(EdbCall::CreateDatabase, [&]() -> CEOID {
        const std::shared_ptr<edb::VolumeFile> file = edb::MountedVolume(volume);
        if (!file) return 0;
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
        if (oid) *oid = schema->oid;
        table->volume = std::move(file);
        table->schema = std::move(*schema);
        return table.release();
    });
}

CEOID CeSeekDatabaseEx(CEHANDLE table, DWORD seekType, DWORD_PTR value, WORD valueCount, DWORD* index) {
    return Call(EdbCall::Seek, [&]() -> CEOID {
        if (!table) return Fail<CEOID>(ERROR_INVALID_HANDLE);
        if (index) *index = 0;
        switch (seekType) {
        case CEDB_SEEK_BEGINNING:
            if (value != 0) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
            ReturnEqualWalk(*table);
            return SeekBeginning(*table);
        case CEDB_SEEK_CURRENT:
            if (value != 1) return Fail<CEOID>(ERROR_INVALID_PARAMETER);  // the walk only moves forward by one
            if (!table->walk) return SeekBeginning(*table);
            if (!table->positioned) return Fail<CEOID>(ERROR_NO_MORE_ITEMS);
            return Step(*table);
        case CEDB_SEEK_VALUEFIRSTEQUAL:
            ReturnEqualWalk(*table);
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
        if (!count || !buffer || !size) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
        // A table just opened stands on its first record.
        if (!table->walk && SeekBeginning(*table) == 0) return 0;
        if (!table->positioned) return Fail<CEOID>(ERROR_NO_MORE_ITEMS);
        sqlite3_stmt* row = table->walk.get();
        const std::vector<CEPROPID>& declared = table->schema.properties;
        const WORD wanted = propertyIds ? *count : static_cast<WORD>(declared.size());

        // Columns of the wanted properties (-1: not declared) and the bytes their texts need.
        std::vector<int> columns(wanted);
        std::size_t textUnits = 0;
        for (WORD i = 0; i < wanted; ++i) {
            const CEPROPID id = propertyIds ? propertyIds[i] : declared[i];
            const std::optional<std::size_t> column = table->schema.columnOf(id);
            columns[i] = column ? static_cast<int>(*column) + 1 : -1;
            if (columns[i] > 0 && TypeOfProperty(id) == CEVT_LPWSTR &&
                sqlite3_column_type(row, columns[i]) != SQLITE_NULL) {
                textUnits += edb::ColumnTextUnits(row, columns[i]) + 1;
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
            value.propid = propertyIds ? propertyIds[i] : declared[i];
            if (columns[i] < 0 || sqlite3_column_type(row, columns[i]) == SQLITE_NULL) {
                value.wFlags = CEDB_PROPNOTFOUND;
            } else if (TypeOfProperty(value.propid) == CEVT_LPWSTR) {
                const std::size_t units = edb::ColumnTextUnits(row, columns[i]);
                edb::CopyColumnText(row, columns[i], text);
                text[units] = u'\0';
                value.val.lpwstr = text;
                text += units + 1;
            } else {
                value.val.iVal = static_cast<LONG>(sqlite3_column_int64(row, columns[i]));
            }
            std::memcpy(&values[i], &value, sizeof value);
        }
        *count = wanted;
        return static_cast<CEOID>(sqlite3_column_int64(row, 0));
    });
}

CEOID CeWriteRecordProps(CEHANDLE table, CEOID oid, WORD count, const CEPROPVAL* values) {
    return Call(EdbCall::Write, [&]() -> CEOID {
        if (!table) return Fail<CEOID>(ERROR_INVALID_HANDLE);
        // Records are only added here; the audio program rewrites its own tables.
        if (oid != 0 || (count && !values)) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
        std::string columns = "oid";
        std::string parameters = "NULL";
        for (WORD i = 0; i < count; ++i) {
            if (!table->schema.columnOf(values[i].propid)) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
            columns += ", " + edb::ColumnName(values[i].propid);
            parameters += ", ?" + std::to_string(i + 1);
        }
        edb::Statement insert = edb::Prepare(table->volume->connection(),
                                             "INSERT INTO " + edb::RecordTableName(table->schema.oid) + "(" + columns +
                                                 ") VALUES(" + parameters + ")");
        if (!insert) return Fail<CEOID>(ERROR_INVALID_PARAMETER);  // the same property twice
        for (WORD i = 0; i < count; ++i) {
            if (!BindValue(insert.get(), i + 1, values[i])) return Fail<CEOID>(ERROR_INVALID_PARAMETER);
        }
        const int result = sqlite3_step(insert.get());
        if (result == SQLITE_CONSTRAINT) return Fail<CEOID>(ERROR_ALREADY_EXISTS);
        if (result != SQLITE_DONE) return Fail<CEOID>(ERROR_GEN_FAILURE);
        return static_cast<CEOID>(sqlite3_last_insert_rowid(table->volume->connection()));
    });
}

BOOL CeDeleteRecord(CEHANDLE table, CEOID oid) {
    return Call(EdbCall::Delete, [&]() -> BOOL {
        if (!table) return Fail<BOOL>(ERROR_INVALID_HANDLE);
        ReturnEqualWalk(*table);  // the walk loses its place; the next seek starts afresh
        edb::Statement erase = edb::Prepare(table->volume->connection(),
                                            "DELETE FROM " + edb::RecordTableName(table->schema.oid) + " WHERE oid = ?1");
        if (!erase) return 0;
        sqlite3_bind_int64(erase.get(), 1, oid);
        if (sqlite3_step(erase.get()) != SQLITE_DONE) return Fail<BOOL>(ERROR_GEN_FAILURE);
        if (sqlite3_changes(table->volume->connection()) == 0) return Fail<BOOL>(ERROR_INVALID_PARAMETER);
        return 1;
    });
}

BOOL CloseHandle(CEHANDLE table) {
    // A handle cannot be closed twice, so even a close made to fail releases it.
    const std::unique_ptr<EdbOpenTable> closing(table);
    return Call(EdbCall::Close, [&]() -> BOOL { return closing ? 1 : Fail<BOOL>(ERROR_INVALID_HANDLE); });
}

}  // namespace platform
