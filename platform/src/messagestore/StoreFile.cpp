/*
 * Keeps stores, folders and messages as rows of a SQLite database and rebuilds a StoreState from
 * them. Writer packs property values into blobs that Reader unpacks in the same order, and
 * Statement binds and steps the prepared queries. Open takes the file and makes the tables, Load
 * fills the state, and the Save and Forget methods rely on Change for their transaction. Begin and
 * Commit stretch one transaction over several Change calls. Error codes come from the connection's
 * last error, so they are read before the next SQLite call.
 */
#include "StoreFile.h"

#include "platform/PersonalFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform::message_store {

namespace {

// Property values and recipient rows as blobs: little-endian counts and fields, texts as 16-bit units.
class Writer {
public:
    // Lowest byte first: 0x01020304 becomes 04 03 02 01, whatever the byte order of the machine.
    void U32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void U64(std::uint64_t value) {
        U32(static_cast<std::uint32_t>(value));
        U32(static_cast<std::uint32_t>(value >> 32));
    }
    // All fields are written whatever the tag, so even an empty value takes 24 bytes: tag 4,
    // number 4, time 8 and two counts of 4. Reader::Value must follow the same order.
    void Value(const PropValue& value) {
        U32(value.tag);
        U32(static_cast<std::uint32_t>(value.number));
        U64(value.time);
        U32(static_cast<std::uint32_t>(value.text.size()));
        for (char16_t unit : value.text) {
            bytes.push_back(static_cast<std::uint8_t>(unit));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        U32(static_cast<std::uint32_t>(value.bytes.size()));
        bytes.insert(bytes.end(), value.bytes.begin(), value.bytes.end());
    }
    void Values(const std::vector<PropValue>& values) {
        U32(static_cast<std::uint32_t>(values.size()));
        for (const PropValue& value : values) Value(value);
    }
    std::vector<std::uint8_t> bytes;
};

// Reads what Writer wrote; every count is checked against what is left, so a damaged file fails cleanly.
class Reader {
public:
    // Borrows the bytes without copying them, so they must outlive the reader. A null pointer or a
    // size of zero or less gives an empty reader.
    Reader(const void* data, int size)
        : data_(static_cast<const std::uint8_t*>(data)), left_(size > 0 && data ? static_cast<std::size_t>(size) : 0) {}

    bool U32(std::uint32_t& value) {
        if (left_ < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(data_[i]) << (8 * i);
        Skip(4);
        return true;
    }
    bool U64(std::uint64_t& value) {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        if (!U32(low) || !U32(high)) return false;
        value = (static_cast<std::uint64_t>(high) << 32) | low;
        return true;
    }
    bool Value(PropValue& value) {
        std::uint32_t number = 0;
        std::uint32_t count = 0;
        // The count is in 16-bit units, and halving what is left avoids doubling a count that
        // could overflow: with 5 bytes left, 5 / 2 = 2 units fit and a count of 3 is refused. The
        // test comes before the resize, so a damaged count cannot ask for a huge text.
        if (!U32(value.tag) || !U32(number) || !U64(value.time) || !U32(count) || left_ / 2 < count) return false;
        value.number = static_cast<std::int32_t>(number);
        value.text.resize(count);
        for (std::uint32_t i = 0; i < count; ++i)
            value.text[i] = static_cast<char16_t>(data_[2 * i] | (data_[2 * i + 1] << 8));
        Skip(2 * static_cast<std::size_t>(count));
        if (!U32(count) || left_ < count) return false;
        value.bytes.assign(data_, data_ + count);
        Skip(count);
        return true;
    }
    bool Values(std::vector<PropValue>& values) {
        std::uint32_t count = 0;
        if (!U32(count)) return false;
        values.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            PropValue value;
            if (!Value(value)) return false;
            values.push_back(std::move(value));
        }
        return true;
    }
    bool AtEnd() const { return left_ == 0; }

private:
    void Skip(std::size_t n) {
        data_ += n;
        left_ -= n;
    }
    const std::uint8_t* data_;
    std::size_t left_;
};

// Drops the map keys, since loading files each value under its own tag again; key and tag must
// therefore agree.
std::vector<PropValue> ValuesOf(const std::map<ULONG, PropValue>& properties) {
    std::vector<PropValue> values;
    for (const auto& [tag, value] : properties) values.push_back(value);
    return values;
}

// One prepared statement, finalised when it goes.
class Statement {
public:
    // When preparing fails, statement_ stays null: Run and Next then answer false, and finalising
    // null does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // An empty vector may have a null data pointer, which SQLite would bind as NULL and the NOT
    // NULL columns would refuse; the "" pointer makes it a blob of length zero. SQLITE_TRANSIENT
    // has SQLite copy the bytes at once.
    Statement& Blob(int index, const std::vector<std::uint8_t>& bytes) {
        sqlite3_bind_blob(statement_, index, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                          static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    // Runs to the end; whether it succeeded.
    bool Run() { return statement_ && Step() == SQLITE_DONE; }
    bool Next() { return statement_ && Step() == SQLITE_ROW; }
    // After Next answered false: whether the rows ran out, rather than a read failing.
    bool Done() const { return result_ == SQLITE_DONE; }
    // Copies, because SQLite's pointer holds only until the next step. A blob of length zero comes
    // back as null with size 0, which gives an empty vector.
    std::vector<std::uint8_t> ColumnBytes(int column) {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
        return std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(statement_, column));
    }
    // Reads the column in place, so the reader must be used up before the next step of this
    // statement.
    Reader ColumnReader(int column) {
        return Reader(sqlite3_column_blob(statement_, column), sqlite3_column_bytes(statement_, column));
    }
    std::int64_t ColumnInt(int column) { return sqlite3_column_int64(statement_, column); }

private:
    int Step() { return result_ = sqlite3_step(statement_); }

    sqlite3_stmt* statement_ = nullptr;
    int result_ = SQLITE_OK;
};

// The seq columns give the order in which Load reads stores and messages; AUTOINCREMENT keeps a
// new row's number above those of deleted ones, so a new row sorts last.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS stores(seq INTEGER PRIMARY KEY AUTOINCREMENT, id BLOB UNIQUE NOT NULL,"
    " properties BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS folders(id BLOB PRIMARY KEY, store BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS messages(seq INTEGER PRIMARY KEY AUTOINCREMENT, id BLOB UNIQUE NOT NULL,"
    " folder BLOB NOT NULL, store BLOB NOT NULL, properties BLOB NOT NULL, recipients BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// How long a write waits for a lock another connection holds; with the file held for one process, only a second
// process opening it waits, and then fails.
constexpr int kBusyMilliseconds = 2000;

// The number an identifier of this store was made with (see StoreState::NewEntryId); 0 for any other.
std::uint64_t EntryNumber(const EntryId& id) {
    constexpr std::size_t kPrefix = 8;
    // Takes 16 bytes beginning with PVMS; the four bytes after that are not compared. With 2A and
    // seven zero bytes at the end the number is 42.
    if (id.size() != kPrefix + 8 || id[0] != 'P' || id[1] != 'V' || id[2] != 'M' || id[3] != 'S') return 0;
    std::uint64_t number = 0;
    for (std::size_t i = 0; i < 8; ++i) number |= static_cast<std::uint64_t>(id[kPrefix + i]) << (8 * i);
    return number;
}

StoreFile::Refusal RefusalOf(sqlite3* db) {
    switch (sqlite3_errcode(db)) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreFile::Refusal::InUse;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return StoreFile::Refusal::Unreadable;
        default: return StoreFile::Refusal::CannotOpen;
    }
}

// A store's own fields travel as three extra values in front of its properties.
constexpr ULONG kNameSlot = 0xFFFF001F;
// SaveStore writes the three slots first and Load takes them by position, 0 to 2, without looking
// at these tags, so their order must not change.
constexpr ULONG kStateSlot = 0xFFFE0003;
constexpr ULONG kInboxSlot = 0xFFFD0102;

// A message's properties and recipients as Writer wrote them; false when they do not decode whole.
bool ReadMessage(Reader properties, Reader recipients, MessageRecord& record) {
    std::vector<PropValue> values;
    if (!properties.Values(values) || !properties.AtEnd()) return false;
    for (PropValue& value : values) record.properties[value.tag] = std::move(value);
    std::uint32_t count = 0;
    if (!recipients.U32(count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        Row row;
        if (!recipients.Values(row)) return false;
        record.recipients.push_back(std::move(row));
    }
    return recipients.AtEnd();
}

}  // namespace

std::unique_ptr<StoreFile> StoreFile::Open(const std::filesystem::path& path, Refusal& refusal) {
    refusal = Refusal::CannotOpen;
    // Made (or narrowed) before SQLite sees it: SQLite gives its journal files the mode of the store file.
    if (!MakePersonalFile(path)) return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // From here the object owns the connection, so an early return closes it and drops a
    // transaction left open.
    std::unique_ptr<StoreFile> file(new StoreFile(db));
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    // In exclusive locking mode the lock of the first write is held until the file closes: the exclusive
    // transaction below takes it at once, so a second process cannot write the store behind this one's back.
    // The write-ahead log keeps each commit to one sync of the disk; synchronous stays SQLite's default (full).
    if (!file->Execute("PRAGMA locking_mode=EXCLUSIVE;") || !file->Execute("PRAGMA journal_mode=WAL;") ||
        !file->Execute("BEGIN EXCLUSIVE;") || !file->Execute(kSchema) || !file->Execute("COMMIT;")) {
        refusal = RefusalOf(db);
        return nullptr;
    }
    refusal = Refusal::None;
    return file;
}

StoreFile::~StoreFile() { sqlite3_close(db_); }

bool StoreFile::Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

HRESULT StoreFile::Failure() const {
    return sqlite3_errcode(db_) == SQLITE_FULL ? mapi::kNotEnoughDisk : mapi::kDiskError;
}

// In a batch the first failure sticks: later changes skip their writes and answer the same code,
// since Commit will roll everything back. Outside a batch the change opens and ends its own
// transaction.
HRESULT StoreFile::Change(const std::function<bool()>& writes) {
    if (inBatch_) {
        if (batchFailure_ == S_OK && !writes()) batchFailure_ = Failure();
        return batchFailure_;
    }
    if (!Execute("BEGIN;")) return Failure();
    if (writes() && Execute("COMMIT;")) return S_OK;
    // Taken before Rollback, whose own statement would replace the connection's last error.
    const HRESULT failure = Failure();
    Rollback();
    return failure;
}

HRESULT StoreFile::Begin() {
    if (!Execute("BEGIN;")) return Failure();
    inBatch_ = true;
    batchFailure_ = S_OK;
    return S_OK;
}

// A batch with a failed write never reaches COMMIT, even if other writes in it succeeded; it is
// rolled back and its first failure returned.
HRESULT StoreFile::Commit() {
    inBatch_ = false;
    if (batchFailure_ == S_OK && Execute("COMMIT;")) return S_OK;
    const HRESULT failure = batchFailure_ != S_OK ? batchFailure_ : Failure();
    Rollback();
    return failure;
}

void StoreFile::Rollback() {
    inBatch_ = false;
    // SQLite may have rolled back already (a full disk can end the transaction); then there is nothing to end.
    if (sqlite3_get_autocommit(db_) == 0) Execute("ROLLBACK;");
}

// Counts from the present size: a file of 10 pages with pages = 2 gets a limit of 12. A write that
// needs more fails with SQLITE_FULL, which Failure turns into kNotEnoughDisk.
bool StoreFile::LimitGrowth(int pages) {
    Statement count(db_, "PRAGMA page_count;");
    if (!count.Next()) return false;
    const std::string limit = "PRAGMA max_page_count=" + std::to_string(count.ColumnInt(0) + pages) + ";";
    return Execute(limit.c_str());
}

std::optional<bool> StoreFile::IsEmpty() {
    Statement count(db_, "SELECT COUNT(*) FROM stores");
    if (!count.Next()) return std::nullopt;
    return count.ColumnInt(0) == 0;
}

// Adds to what the state holds without clearing it first, and a false answer can leave it partly
// filled. Folders are read before messages because each message is hung into its folder's list.
bool StoreFile::Load(StoreState& state, std::vector<UnreadableRow>* unreadable) {
    // Identifiers are numbered from one counter: a counter behind the records (an older file, or rows left out)
    // is raised past them.
    std::uint64_t highest = 0;
    Statement stores(db_, "SELECT id, properties, seq FROM stores ORDER BY seq");
    while (stores.Next()) {
        StoreRecord store;
        store.id = stores.ColumnBytes(0);
        // Noted before decoding, so the number of a row left out below is not given out again.
        highest = std::max(highest, EntryNumber(store.id));
        std::vector<PropValue> values;
        Reader reader = stores.ColumnReader(1);
        if (!reader.Values(values) || !reader.AtEnd() || values.size() < 3) {
            unreadable->push_back({"stores", stores.ColumnInt(2)});
            continue;
        }
        store.name = values[0].text;
        store.transportProvider = values[1].text;
        store.nameReadable = values[1].number != 0;
        store.inbox = values[2].bytes;
        for (std::size_t i = 3; i < values.size(); ++i) store.properties[values[i].tag] = values[i];
        state.stores.push_back(std::move(store));
    }
    if (!stores.Done()) return false;
    Statement folders(db_, "SELECT id, store FROM folders");
    while (folders.Next()) {
        EntryId id = folders.ColumnBytes(0);
        highest = std::max(highest, EntryNumber(id));
        state.folders[std::move(id)] = FolderRecord{folders.ColumnBytes(1), {}};
    }
    if (!folders.Done()) return false;
    Statement messages(db_, "SELECT id, folder, store, properties, recipients, seq FROM messages ORDER BY seq");
    while (messages.Next()) {
        EntryId id = messages.ColumnBytes(0);
        highest = std::max(highest, EntryNumber(id));
        MessageRecord record;
        record.folder = messages.ColumnBytes(1);
        record.store = messages.ColumnBytes(2);
        const auto folder = state.folders.find(record.folder);
        if (folder == state.folders.end() || !ReadMessage(messages.ColumnReader(3), messages.ColumnReader(4), record)) {
            unreadable->push_back({"messages", messages.ColumnInt(5)});
            continue;
        }
        folder->second.messages.push_back(id);
        state.messages[std::move(id)] = std::move(record);
    }
    if (!messages.Done()) return false;
    Statement next(db_, "SELECT value FROM counters WHERE name = 'next entry'");
    if (next.Next()) {
        state.nextEntry = static_cast<std::uint64_t>(next.ColumnInt(0));
        // The name is the primary key, so there is one row at most. Stepping once more reaches
        // SQLITE_DONE, without which the Done check below would take the row just read for a
        // failed read.
        next.Next();
    }
    if (!next.Done()) return false;
    // A counter of 5 with a highest number of 9 becomes 10; one of 12 stays 12.
    state.nextEntry = std::max(state.nextEntry, highest + 1);
    return true;
}

bool StoreFile::SaveStore(const StoreRecord& store) {
    std::vector<PropValue> values{PropValue::Text(kNameSlot, store.name),
                                  PropValue::Text(kStateSlot, store.transportProvider),
                                  PropValue::Binary(kInboxSlot, store.inbox)};
    // The second slot's number field carries the flag beside its text; Load reads it back from
    // there.
    values[1].number = store.nameReadable ? 1 : 0;
    for (const auto& [tag, value] : store.properties) values.push_back(value);
    Writer writer;
    writer.Values(values);
    // Updates first and inserts only if no row matched: a replace would delete the row and give it
    // a new seq, moving a changed store to the end of the order. SQLite counts a matched row as
    // changed even if the value is the same.
    Statement update(db_, "UPDATE stores SET properties = ?2 WHERE id = ?1");
    if (!update.Blob(1, store.id).Blob(2, writer.bytes).Run()) return false;
    if (sqlite3_changes(db_) != 0) return true;
    return Statement(db_, "INSERT INTO stores(id, properties) VALUES(?1, ?2)")
        .Blob(1, store.id).Blob(2, writer.bytes).Run();
}

bool StoreFile::ForgetStore(const EntryId& store) {
    return Statement(db_, "DELETE FROM stores WHERE id = ?1").Blob(1, store).Run();
}

// Only the owning store is written, not the list of messages, which Load rebuilds from the message
// rows. Replacing the row loses nothing, as folders have no seq to keep.
bool StoreFile::SaveFolder(const EntryId& folder, const FolderRecord& record) {
    return Statement(db_, "INSERT OR REPLACE INTO folders(id, store) VALUES(?1, ?2)")
        .Blob(1, folder).Blob(2, record.store).Run();
}

bool StoreFile::SaveMessage(const EntryId& id, const MessageRecord& record, bool toEnd) {
    Writer properties;
    properties.Values(ValuesOf(record.properties));
    Writer recipients;
    recipients.U32(static_cast<std::uint32_t>(record.recipients.size()));
    for (const Row& row : record.recipients) recipients.Values(row);
    // The order of a folder is the order of the rows: moving to the end is a delete and a new row, which the
    // caller's transaction keeps together.
    if (toEnd && !ForgetMessage(id)) return false;
    // After the delete above, the update matches no row, so the message falls through to the
    // insert and gets a new, highest seq.
    Statement update(db_, "UPDATE messages SET folder = ?2, store = ?3, properties = ?4, recipients = ?5 WHERE id = ?1");
    if (!update.Blob(1, id).Blob(2, record.folder).Blob(3, record.store).Blob(4, properties.bytes)
             .Blob(5, recipients.bytes).Run()) {
        return false;
    }
    if (sqlite3_changes(db_) != 0) return true;
    return Statement(db_, "INSERT INTO messages(id, folder, store, properties, recipients) VALUES(?1, ?2, ?3, ?4, ?5)")
        .Blob(1, id).Blob(2, record.folder).Blob(3, record.store).Blob(4, properties.bytes).Blob(5, recipients.bytes)
        .Run();
}

// Succeeds too when there is no such row, which SaveMessage needs for a new message sent to the
// end.
bool StoreFile::ForgetMessage(const EntryId& id) {
    return Statement(db_, "DELETE FROM messages WHERE id = ?1").Blob(1, id).Run();
}

// SQLite integers are signed 64-bit, so the number is cast here and cast back in Load.
bool StoreFile::SaveNextEntry(std::uint64_t next) {
    return Statement(db_, "INSERT OR REPLACE INTO counters(name, value) VALUES('next entry', ?1)")
        .Int(1, static_cast<std::int64_t>(next)).Run();
}

}  // namespace platform::message_store
