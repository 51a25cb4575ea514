#include "StoreFile.h"

#include <sqlite3.h>

#include <cstring>

namespace platform::message_store {

namespace {

// Property values and recipient rows as blobs: little-endian counts and fields, texts as 16-bit units.
class Writer {
public:
    void U32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void U64(std::uint64_t value) {
        U32(static_cast<std::uint32_t>(value));
        U32(static_cast<std::uint32_t>(value >> 32));
    }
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

std::vector<PropValue> ValuesOf(const std::map<ULONG, PropValue>& properties) {
    std::vector<PropValue> values;
    for (const auto& [tag, value] : properties) values.push_back(value);
    return values;
}

// One prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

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
    bool Run() { return statement_ && sqlite3_step(statement_) == SQLITE_DONE; }
    bool Next() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
    std::vector<std::uint8_t> ColumnBytes(int column) {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
        return std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(statement_, column));
    }
    Reader ColumnReader(int column) {
        return Reader(sqlite3_column_blob(statement_, column), sqlite3_column_bytes(statement_, column));
    }
    std::int64_t ColumnInt(int column) { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3_stmt* statement_ = nullptr;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS stores(seq INTEGER PRIMARY KEY AUTOINCREMENT, id BLOB UNIQUE NOT NULL,"
    " properties BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS folders(id BLOB PRIMARY KEY, store BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS messages(seq INTEGER PRIMARY KEY AUTOINCREMENT, id BLOB UNIQUE NOT NULL,"
    " folder BLOB NOT NULL, store BLOB NOT NULL, properties BLOB NOT NULL, recipients BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// A store's own fields travel as three extra values in front of its properties.
constexpr ULONG kNameSlot = 0xFFFF001F;
constexpr ULONG kStateSlot = 0xFFFE0003;
constexpr ULONG kInboxSlot = 0xFFFD0102;

}  // namespace

std::unique_ptr<StoreFile> StoreFile::Open(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<StoreFile> file(new StoreFile(db));
    if (!file->Execute(kSchema)) return nullptr;
    return file;
}

StoreFile::~StoreFile() { sqlite3_close(db_); }

bool StoreFile::Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool StoreFile::IsEmpty() {
    Statement count(db_, "SELECT COUNT(*) FROM stores");
    return !count.Next() || count.ColumnInt(0) == 0;
}

bool StoreFile::Load(StoreState& state) {
    Statement stores(db_, "SELECT id, properties FROM stores ORDER BY seq");
    while (stores.Next()) {
        StoreRecord store;
        store.id = stores.ColumnBytes(0);
        std::vector<PropValue> values;
        Reader reader = stores.ColumnReader(1);
        if (!reader.Values(values) || !reader.AtEnd() || values.size() < 3) return false;
        store.name = values[0].text;
        store.transportProvider = values[1].text;
        store.nameReadable = values[1].number != 0;
        store.inbox = values[2].bytes;
        for (std::size_t i = 3; i < values.size(); ++i) store.properties[values[i].tag] = values[i];
        state.stores.push_back(std::move(store));
    }
    Statement folders(db_, "SELECT id, store FROM folders");
    while (folders.Next()) state.folders[folders.ColumnBytes(0)] = FolderRecord{folders.ColumnBytes(1), {}};
    Statement messages(db_, "SELECT id, folder, store, properties, recipients FROM messages ORDER BY seq");
    while (messages.Next()) {
        MessageRecord record;
        EntryId id = messages.ColumnBytes(0);
        record.folder = messages.ColumnBytes(1);
        record.store = messages.ColumnBytes(2);
        std::vector<PropValue> values;
        Reader properties = messages.ColumnReader(3);
        if (!properties.Values(values) || !properties.AtEnd()) return false;
        for (PropValue& value : values) record.properties[value.tag] = std::move(value);
        Reader recipients = messages.ColumnReader(4);
        std::uint32_t count = 0;
        if (!recipients.U32(count)) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            Row row;
            if (!recipients.Values(row)) return false;
            record.recipients.push_back(std::move(row));
        }
        const auto folder = state.folders.find(record.folder);
        if (folder == state.folders.end()) return false;
        folder->second.messages.push_back(id);
        state.messages[std::move(id)] = std::move(record);
    }
    Statement next(db_, "SELECT value FROM counters WHERE name = 'next entry'");
    if (next.Next()) state.nextEntry = static_cast<std::uint64_t>(next.ColumnInt(0));
    return true;
}

void StoreFile::SaveStore(const StoreRecord& store) {
    std::vector<PropValue> values{PropValue::Text(kNameSlot, store.name),
                                  PropValue::Text(kStateSlot, store.transportProvider),
                                  PropValue::Binary(kInboxSlot, store.inbox)};
    values[1].number = store.nameReadable ? 1 : 0;
    for (const auto& [tag, value] : store.properties) values.push_back(value);
    Writer writer;
    writer.Values(values);
    Statement update(db_, "UPDATE stores SET properties = ?2 WHERE id = ?1");
    update.Blob(1, store.id).Blob(2, writer.bytes).Run();
    if (sqlite3_changes(db_) == 0)
        Statement(db_, "INSERT INTO stores(id, properties) VALUES(?1, ?2)").Blob(1, store.id).Blob(2, writer.bytes).Run();
}

void StoreFile::ForgetStore(const EntryId& store) {
    Statement(db_, "DELETE FROM stores WHERE id = ?1").Blob(1, store).Run();
}

void StoreFile::SaveFolder(const EntryId& folder, const FolderRecord& record) {
    Statement(db_, "INSERT OR REPLACE INTO folders(id, store) VALUES(?1, ?2)").Blob(1, folder).Blob(2, record.store).Run();
}

void StoreFile::SaveMessage(const EntryId& id, const MessageRecord& record, bool toEnd) {
    Writer properties;
    properties.Values(ValuesOf(record.properties));
    Writer recipients;
    recipients.U32(static_cast<std::uint32_t>(record.recipients.size()));
    for (const Row& row : record.recipients) recipients.Values(row);
    if (toEnd) ForgetMessage(id);
    Statement update(db_, "UPDATE messages SET folder = ?2, store = ?3, properties = ?4, recipients = ?5 WHERE id = ?1");
    update.Blob(1, id).Blob(2, record.folder).Blob(3, record.store).Blob(4, properties.bytes).Blob(5, recipients.bytes).Run();
    if (sqlite3_changes(db_) != 0) return;
    Statement(db_, "INSERT INTO messages(id, folder, store, properties, recipients) VALUES(?1, ?2, ?3, ?4, ?5)")
        .Blob(1, id).Blob(2, record.folder).Blob(3, record.store).Blob(4, properties.bytes).Blob(5, recipients.bytes)
        .Run();
}

void StoreFile::ForgetMessage(const EntryId& id) {
    Statement(db_, "DELETE FROM messages WHERE id = ?1").Blob(1, id).Run();
}

void StoreFile::SaveNextEntry(std::uint64_t next) {
    Statement(db_, "INSERT OR REPLACE INTO counters(name, value) VALUES('next entry', ?1)")
        .Int(1, static_cast<std::int64_t>(next)).Run();
}

}  // namespace platform::message_store
