/*
 * Keeps the call log in an SQLite table and turns CallLogEntry values into rows and back. Open and
 * Replace get the database from seeded_file, and inserts, deletes and the seeded mark then run
 * through writes_ as callbacks that answer an SQLite result code. Load must come before DeleteAll
 * on a file with old rows, because it collects the keys that DeleteAll spares. Column types and
 * ranges are checked on reading, so a row that fails is set aside instead of being converted into
 * a wrong entry.
 */
#include "LogFile.h"

#include "../seededfile/SeededFile.h"

#include <sqlite3.h>

#include <string>

namespace platform::call_log {

namespace {

using seeded_file::Statement;

// IF NOT EXISTS lets the same text run on a file that already has the tables. AUTOINCREMENT keeps
// SQLite from giving a deleted row's id to a new one, so a key held in memory cannot come to name
// another call, and rising ids record the order of arrival.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS calllog_meta(name TEXT PRIMARY KEY, value INTEGER);"
    "CREATE TABLE IF NOT EXISTS calls(id INTEGER PRIMARY KEY AUTOINCREMENT, start INTEGER NOT NULL,"
    " end INTEGER NOT NULL, direction INTEGER NOT NULL, flags INTEGER NOT NULL, cidt INTEGER NOT NULL,"
    " number BLOB, name BLOB, nametype BLOB, note BLOB);";

// Texts are stored as little-endian 16-bit units; an absent text is NULL.
void BindText(sqlite3_stmt* statement, int index, const std::optional<std::u16string>& text) {
    if (!text) {
        sqlite3_bind_null(statement, index);
        return;
    }
    std::string bytes;
    bytes.reserve(text->size() * 2);
    // Splitting each unit by hand makes the stored form independent of the machine's byte order:
    // 0x0416 is written as the bytes 16 04.
    for (const char16_t unit : *text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, as the local bytes are gone before the
    // statement is stepped. An empty text has a non-null pointer, so it becomes a blob of length 0
    // and stays distinct from an absent one.
    sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// False for a value that is neither NULL nor a blob of whole units.
bool ColumnText(sqlite3_stmt* statement, int index, std::optional<std::u16string>* text) {
    const int type = sqlite3_column_type(statement, index);
    if (type == SQLITE_NULL) {
        text->reset();
        return true;
    }
    if (type != SQLITE_BLOB) return false;
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, index));
    const int size = sqlite3_column_bytes(statement, index);
    if (size % 2 != 0) return false;
    std::u16string units;
    units.reserve(static_cast<std::size_t>(size / 2));
    // The low byte comes first, as in BindText. For a blob of length 0 SQLite gives a null
    // pointer, but the loop does not run and the text is present and empty.
    for (int i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    *text = std::move(units);
    return true;
}

// The type is tested first, since sqlite3_column_int64 would quietly turn a text or NULL into a
// number. Negative values and those above the limit are refused as well: with a limit of
// 0xFFFFFFFF, 4294967295 passes and 4294967296 does not. On false the target is left untouched.
bool ColumnNumber(sqlite3_stmt* statement, int index, std::uint64_t limit, std::uint64_t* value) {
    if (sqlite3_column_type(statement, index) != SQLITE_INTEGER) return false;
    const sqlite3_int64 number = sqlite3_column_int64(statement, index);
    if (number < 0 || static_cast<std::uint64_t>(number) > limit) return false;
    *value = static_cast<std::uint64_t>(number);
    return true;
}

}  // namespace

// A table of that name with other columns is not a call log of ours.
const seeded_file::Layout kLayout{
    kSchema, "SELECT value FROM calllog_meta WHERE name = 'seeded'",
    {"SELECT id, start, end, direction, flags, cidt, number, name, nametype, note FROM calls"}};

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& path, StoreFileStatus* status) {
    seeded_file::Opened opened = seeded_file::Open(path, kLayout);
    *status = opened.status;
    if (opened.db == nullptr) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<LogFile>(new LogFile(std::move(opened)));
}

std::unique_ptr<LogFile> LogFile::Replace(std::unique_ptr<LogFile> unreadable, const std::filesystem::path& path,
                                          StoreFileStatus* status) {
    seeded_file::Opened opened = seeded_file::Replace(std::move(unreadable->opened_), path, kLayout);
    // The old object is finished once its opened_ is handed over, as its db_ is only a plain
    // pointer to that connection.
    unreadable.reset();
    *status = opened.status;
    if (opened.db == nullptr) return nullptr;
    return std::unique_ptr<LogFile>(new LogFile(std::move(opened)));
}

// The members are built in the order the class declares them, which this list depends on: db_ is
// taken from opened_, and writes_ from db_. Destruction runs the other way, so writes_ goes before
// the connection that opened_ owns.
LogFile::LogFile(seeded_file::Opened opened)
    : opened_(std::move(opened)), db_(opened_.db.get()), writes_(db_), isNew_(!opened_.seeded) {}

LogFile::~LogFile() = default;

HRESULT LogFile::Begin() { return writes_.Begin(); }

HRESULT LogFile::Commit() { return writes_.Commit(); }

HRESULT LogFile::MarkSeeded() {
    const HRESULT result = writes_.Run([this] {
        // The name is the primary key, so marking a file twice still leaves a single row.
        return store_file::Execute(db_, "INSERT OR REPLACE INTO calllog_meta(name, value) VALUES('seeded', 1)");
    });
    if (result == S_OK) isNew_ = false;
    return result;
}

bool LogFile::Load(const std::function<void(std::int64_t key, CallLogEntry entry)>& call,
                   std::vector<UnreadableRow>* unreadable) {
    // Starts afresh, so that keys from an earlier Load do not pile up.
    unreadable_.clear();
    const Statement statement(
        db_, "SELECT id, start, end, direction, flags, cidt, number, name, nametype, note FROM calls ORDER BY id");
    if (!statement) return false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.get();
        const std::int64_t key = sqlite3_column_int64(row, 0);
        CallLogEntry entry;
        std::uint64_t direction = 0, flags = 0, cidt = 0;
        constexpr std::uint64_t kDword = 0xFFFFFFFFu;
        // SQLite integers are signed 64-bit, which makes this the latest time a row can hold.
        constexpr std::uint64_t kTime = 0x7FFFFFFFFFFFFFFFu;
        // The checks stop at the first column that fails; the entry may be half filled by then and
        // is dropped.
        if (!ColumnNumber(row, 1, kTime, &entry.startTime) || !ColumnNumber(row, 2, kTime, &entry.endTime) ||
            !ColumnNumber(row, 3, kDword, &direction) || !ColumnNumber(row, 4, kDword, &flags) ||
            !ColumnNumber(row, 5, kDword, &cidt) || !ColumnText(row, 6, &entry.number) ||
            !ColumnText(row, 7, &entry.name) || !ColumnText(row, 8, &entry.nameType) ||
            !ColumnText(row, 9, &entry.note)) {
            // The member list is what shields the row from DeleteAll, while the caller's list only
            // reports it.
            unreadable_.push_back(key);
            unreadable->push_back({"calls", key});
            continue;
        }
        entry.direction = static_cast<CallDirection>(direction);
        entry.flags = static_cast<DWORD>(flags);
        entry.callerIdType = static_cast<DWORD>(cidt);
        call(key, std::move(entry));
    }
    // Only SQLITE_DONE means that the whole table was read. On false, some rows may already have
    // gone to the callback, and the caller has to discard them.
    return step == SQLITE_DONE;
}

HRESULT LogFile::Insert(const CallLogEntry& entry, std::int64_t* key) {
    return writes_.Run([&]() -> int {
        const Statement statement(db_,
                                  "INSERT INTO calls(start, end, direction, flags, cidt, number, name, nametype, note)"
                                  " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // With no statement to step, the connection's own error code becomes the answer.
        if (!statement) return sqlite3_errcode(db_);
        sqlite3_stmt* row = statement.get();
        // The mask clears the top bit, since a time with that bit set would be stored as a
        // negative number and Load would refuse the row.
        sqlite3_bind_int64(row, 1, static_cast<sqlite3_int64>(entry.startTime & 0x7FFFFFFFFFFFFFFFu));
        sqlite3_bind_int64(row, 2, static_cast<sqlite3_int64>(entry.endTime & 0x7FFFFFFFFFFFFFFFu));
        sqlite3_bind_int64(row, 3, static_cast<sqlite3_int64>(entry.direction));
        sqlite3_bind_int64(row, 4, entry.flags);
        sqlite3_bind_int64(row, 5, entry.callerIdType);
        BindText(row, 6, entry.number);
        BindText(row, 7, entry.name);
        BindText(row, 8, entry.nameType);
        BindText(row, 9, entry.note);
        // The key is read whatever the step gave. After a failed insert it is not this entry's
        // row, so callers may use it only on S_OK.
        const int step = sqlite3_step(row);
        *key = sqlite3_last_insert_rowid(db_);
        return step;
    });
}

HRESULT LogFile::Delete(std::int64_t key) {
    return writes_.Run([&]() -> int {
        // A key without a row ends in SQLITE_DONE just like a real delete, so SQLite reports no
        // error for it.
        const Statement statement(db_, "DELETE FROM calls WHERE id = ?");
        if (!statement) return sqlite3_errcode(db_);
        sqlite3_bind_int64(statement.get(), 1, key);
        return sqlite3_step(statement.get());
    });
}

HRESULT LogFile::DeleteAll() {
    // Rows left out at load stay: the log never held them, so clearing it does not take them.
    std::string sql = "DELETE FROM calls";
    // Unreadable keys 4 and 9 give "DELETE FROM calls WHERE id NOT IN (4, 9)"; with none, the
    // statement has no condition and empties the table. Only integers are joined in, so nothing
    // needs quoting.
    for (std::size_t i = 0; i < unreadable_.size(); ++i) {
        sql += (i == 0 ? " WHERE id NOT IN (" : ", ") + std::to_string(unreadable_[i]);
    }
    if (!unreadable_.empty()) sql += ")";
    return writes_.Run([&] { return store_file::Execute(db_, sql.c_str()); });
}

}  // namespace platform::call_log
