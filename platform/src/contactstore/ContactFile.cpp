#include "ContactFile.h"

#include "../seededfile/SeededFile.h"

#include <sqlite3.h>

#include <algorithm>

namespace platform::contact_store {

namespace {

using seeded_file::Statement;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS contactstore_meta(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS contacts(oid INTEGER PRIMARY KEY, record BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS names(name BLOB PRIMARY KEY, id INTEGER NOT NULL);";

// A contact as bytes: little-endian counts and fields, texts as 16-bit units.
class Writer {
public:
    void U8(std::uint8_t value) { bytes.push_back(value); }
    void U32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void U64(std::uint64_t value) {
        U32(static_cast<std::uint32_t>(value));
        U32(static_cast<std::uint32_t>(value >> 32));
    }
    void Units(const std::u16string& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        for (const char16_t unit : text) {
            bytes.push_back(static_cast<std::uint8_t>(unit));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
    }
    void Record(const ContactRecord& record) {
        U32(static_cast<std::uint32_t>(record.values.size()));
        for (const auto& [id, value] : record.values) {
            U32(value.id);
            U32(value.flags);
            U8(value.text.has_value() ? 1 : 0);
            if (value.text) Units(*value.text);
            U64(value.fileTime);
            U32(value.number);
        }
        U32(static_cast<std::uint32_t>(record.streams.size()));
        for (const auto& [id, stream] : record.streams) {
            U32(id);
            U32(static_cast<std::uint32_t>(stream.size()));
            bytes.insert(bytes.end(), stream.begin(), stream.end());
        }
    }
    std::vector<std::uint8_t> bytes;
};

// Reads what Writer wrote; every count is checked against what is left, so a damaged row fails cleanly.
class Reader {
public:
    Reader(const void* data, int size)
        : data_(static_cast<const std::uint8_t*>(data)), left_(data != nullptr && size > 0 ? std::size_t(size) : 0) {}

    bool U8(std::uint8_t& value) {
        if (left_ < 1) return false;
        value = data_[0];
        Skip(1);
        return true;
    }
    bool U32(std::uint32_t& value) {
        if (left_ < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(data_[i]) << (8 * i);
        Skip(4);
        return true;
    }
    bool U64(std::uint64_t& value) {
        std::uint32_t low = 0, high = 0;
        if (!U32(low) || !U32(high)) return false;
        value = low | (std::uint64_t{high} << 32);
        return true;
    }
    bool Units(std::u16string& text) {
        std::uint32_t count = 0;
        if (!U32(count) || count > left_ / 2) return false;
        text.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(data_[2 * i] | (data_[2 * i + 1] << 8));
        Skip(std::size_t{count} * 2);
        return true;
    }
    bool Record(ContactRecord& record) {
        std::uint32_t count = 0;
        // A value takes at least 21 bytes, a stream 8.
        if (!U32(count) || count > left_ / 21) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            PropValue value;
            std::uint32_t flags = 0;
            std::uint8_t hasText = 0;
            if (!U32(value.id) || !U32(flags) || flags > 0xFFFF || !U8(hasText) || hasText > 1) return false;
            value.flags = static_cast<std::uint16_t>(flags);
            if (hasText == 1) {
                std::u16string text;
                if (!Units(text)) return false;
                value.text = std::move(text);
            }
            if (!U64(value.fileTime) || !U32(value.number)) return false;
            record.values[value.id] = std::move(value);
        }
        if (!U32(count) || count > left_ / 8) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t id = 0, size = 0;
            if (!U32(id) || !U32(size) || size > left_) return false;
            record.streams[id].assign(data_, data_ + size);
            Skip(size);
        }
        return left_ == 0;
    }

private:
    void Skip(std::size_t count) {
        data_ += count;
        left_ -= count;
    }

    const std::uint8_t* data_;
    std::size_t left_;
};

}  // namespace

const seeded_file::Layout kLayout{kSchema, "SELECT value FROM contactstore_meta WHERE name = 'seeded'",
                                  {"SELECT oid, record FROM contacts", "SELECT name, id FROM names"}};

std::unique_ptr<ContactFile> ContactFile::Open(const std::filesystem::path& path, StoreFileStatus* status) {
    seeded_file::Opened opened = seeded_file::Open(path, kLayout);
    *status = opened.status;
    if (opened.db == nullptr) return nullptr;
    return std::unique_ptr<ContactFile>(new ContactFile(std::move(opened)));
}

std::unique_ptr<ContactFile> ContactFile::Replace(std::unique_ptr<ContactFile> unreadable,
                                                  const std::filesystem::path& path, StoreFileStatus* status) {
    seeded_file::Opened opened = seeded_file::Replace(std::move(unreadable->opened_), path, kLayout);
    unreadable.reset();
    *status = opened.status;
    if (opened.db == nullptr) return nullptr;
    return std::unique_ptr<ContactFile>(new ContactFile(std::move(opened)));
}

ContactFile::ContactFile(seeded_file::Opened opened)
    : opened_(std::move(opened)), db_(opened_.db.get()), writes_(db_), isNew_(!opened_.seeded) {}

ContactFile::~ContactFile() = default;

HRESULT ContactFile::Begin() { return writes_.Begin(); }

HRESULT ContactFile::Commit() { return writes_.Commit(); }

HRESULT ContactFile::MarkSeeded() {
    const HRESULT result = writes_.Run([this] { return SaveNumber("seeded", 1); });
    if (result == S_OK) isNew_ = false;
    return result;
}

int ContactFile::SaveNumber(const char* name, std::uint64_t value) {
    const Statement statement(db_, "INSERT OR REPLACE INTO contactstore_meta(name, value) VALUES(?, ?)");
    if (!statement) return sqlite3_errcode(db_);
    sqlite3_bind_text(statement.get(), 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_int64(statement.get(), 2, static_cast<sqlite3_int64>(value));
    const int step = sqlite3_step(statement.get());
    return step == SQLITE_DONE ? SQLITE_OK : step;
}

bool ContactFile::Load(StoreState& state, std::vector<UnreadableRow>* unreadable) {
    {
        // The counters are raised past the rows below anyway: a value out of range is passed over.
        const Statement statement(db_, "SELECT name, value FROM contactstore_meta");
        if (!statement) return false;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
            const std::string name(text != nullptr ? text : "");
            const sqlite3_int64 value = sqlite3_column_int64(statement.get(), 1);
            if (value < 0 || value > 0xFFFFFFFF) continue;
            if (name == "next_oid") state.nextOid = static_cast<pim::CEOID>(value);
            if (name == "next_named") state.nextNamedNumber = static_cast<std::uint32_t>(value);
        }
        if (step != SQLITE_DONE) return false;
    }
    {
        const Statement statement(db_, "SELECT name, id, rowid FROM names ORDER BY rowid");
        if (!statement) return false;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
            Reader reader(sqlite3_column_blob(statement.get(), 0), sqlite3_column_bytes(statement.get(), 0));
            std::u16string name;
            const sqlite3_int64 id = sqlite3_column_int64(statement.get(), 1);
            const bool validId = id > 0 && id <= 0xFFFFFFFF;
            // The numbers of a left-out name stay taken, so that no new name shares its id.
            if (validId) {
                state.nextNamedNumber = std::max(state.nextNamedNumber, static_cast<std::uint32_t>((id >> 16) + 1));
            }
            // What follows the name's units, if anything, only keeps its key apart (SaveName).
            if (!reader.Units(name) || !validId) {
                unreadable->push_back({"names", sqlite3_column_int64(statement.get(), 2)});
                continue;
            }
            // Of two readable rows of one name (a left-out row mended by hand after the name took a row of its
            // own), the later one holds: it is the one values were written under since.
            state.names[name] = static_cast<pim::CEPROPID>(id);
        }
        if (step != SQLITE_DONE) return false;
    }
    const Statement statement(db_, "SELECT oid, record FROM contacts ORDER BY oid");
    if (!statement) return false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const sqlite3_int64 oid = sqlite3_column_int64(statement.get(), 0);
        const bool validOid = oid > 0 && oid < 0xFFFFFFFF;
        // Files written before a contact and its counter were one step may hold a contact past the counter; a
        // left-out contact's id stays taken too, so that no new contact is written over it.
        if (validOid) state.nextOid = std::max(state.nextOid, static_cast<pim::CEOID>(oid + 1));
        Reader reader(sqlite3_column_blob(statement.get(), 1), sqlite3_column_bytes(statement.get(), 1));
        ContactRecord record;
        if (!validOid || !reader.Record(record)) {
            unreadable->push_back({"contacts", oid});
            continue;
        }
        state.contacts[static_cast<pim::CEOID>(oid)] = std::move(record);
    }
    return step == SQLITE_DONE;
}

HRESULT ContactFile::SaveContact(CEOID oid, const ContactRecord* record, CEOID nextOid) {
    return writes_.Run([&]() -> int {
        int step = SQLITE_DONE;
        if (record == nullptr) {
            const Statement statement(db_, "DELETE FROM contacts WHERE oid = ?");
            if (!statement) return sqlite3_errcode(db_);
            sqlite3_bind_int64(statement.get(), 1, oid);
            step = sqlite3_step(statement.get());
        } else {
            Writer writer;
            writer.Record(*record);
            const Statement statement(db_, "INSERT OR REPLACE INTO contacts(oid, record) VALUES(?, ?)");
            if (!statement) return sqlite3_errcode(db_);
            sqlite3_bind_int64(statement.get(), 1, oid);
            sqlite3_bind_blob(statement.get(), 2, writer.bytes.data(), static_cast<int>(writer.bytes.size()),
                              SQLITE_TRANSIENT);
            step = sqlite3_step(statement.get());
        }
        return step == SQLITE_DONE ? SaveNumber("next_oid", nextOid) : step;
    });
}

HRESULT ContactFile::SaveName(const std::u16string& key, pim::CEPROPID id, std::uint32_t nextNamedNumber) {
    return writes_.Run([&]() -> int {
        // Rows are keyed by the name's bytes, and a row of this name may be one the load left out (its id out of
        // range), which must stay as it is. Such a row keeps its key: the name then takes a key of its own, its
        // bytes followed by a number, which the load reads past. Ends: the table holds finitely many rows.
        Writer writer;
        writer.Units(key);
        const std::size_t nameSize = writer.bytes.size();
        const Statement statement(db_, "INSERT OR IGNORE INTO names(name, id) VALUES(?, ?)");
        if (!statement) return sqlite3_errcode(db_);
        for (std::uint32_t apart = 1;; ++apart) {
            sqlite3_bind_blob(statement.get(), 1, writer.bytes.data(), static_cast<int>(writer.bytes.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement.get(), 2, id);
            const int step = sqlite3_step(statement.get());
            if (step != SQLITE_DONE) return step;
            if (sqlite3_changes(db_) == 1) break;
            sqlite3_reset(statement.get());
            writer.bytes.resize(nameSize);
            writer.U32(apart);
        }
        return SaveNumber("next_named", nextNamedNumber);
    });
}

}  // namespace platform::contact_store
