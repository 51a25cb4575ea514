#pragma once
// The SQLite file a running shell keeps the contacts store in: one row a contact (its values and streams as a
// blob of our own), the named properties, and the next ids, written through as each change happens.

#include "StoreState.h"

#include <filesystem>
#include <memory>

struct sqlite3;

namespace platform::contact_store {

class ContactFile {
public:
    // Opens or creates the file; null when it cannot be opened or is not a contacts store of ours.
    static std::unique_ptr<ContactFile> Open(const std::filesystem::path& path);
    ~ContactFile();
    ContactFile(const ContactFile&) = delete;
    ContactFile& operator=(const ContactFile&) = delete;

    // Whether no seed was read into the file yet.
    bool IsNew() const { return isNew_; }
    // Reads contacts, names and next ids into the state (under its lock); false when a record cannot be read.
    bool Load(StoreState& state);
    // Writes the contact as the state holds it, or forgets it when the state has none; and the next ids.
    void SaveContact(const StoreState& state, pim::CEOID oid);
    void SaveName(const std::u16string& key, pim::CEPROPID id, std::uint32_t nextNamedNumber);
    void MarkSeeded();
    // Groups the writes in between into one transaction.
    void Begin();
    void Commit();

private:
    ContactFile(sqlite3* db, bool isNew) : db_(db), isNew_(isNew) {}
    bool Execute(const char* sql);
    void SaveNumber(const char* name, std::uint64_t value);

    sqlite3* db_;
    bool isNew_;
};

}  // namespace platform::contact_store
