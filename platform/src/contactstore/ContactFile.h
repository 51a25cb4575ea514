#pragma once
// The SQLite file a running shell keeps the contacts store in: one row a contact (its values and streams as a
// blob of our own), the named properties, and the next ids, written through as each change happens: a change
// with its counter in one transaction.

#include "../seededfile/SeededFile.h"
#include "../storefile/Transactions.h"
#include "StoreState.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace platform::contact_store {

class ContactFile {
public:
    // Opens or creates the file, locked for this process; an unreadable file is kept aside and a new one made.
    // The file is null when it cannot be had (the status says why).
    static std::unique_ptr<ContactFile> Open(const std::filesystem::path& path, StoreFileStatus* status);
    // Keeps the file aside (its records could not be read) and makes a new, empty one in its place.
    static std::unique_ptr<ContactFile> Replace(std::unique_ptr<ContactFile> unreadable,
                                                const std::filesystem::path& path, StoreFileStatus* status);
    ~ContactFile();
    ContactFile(const ContactFile&) = delete;
    ContactFile& operator=(const ContactFile&) = delete;

    // Whether no seed was read into the file yet.
    bool IsNew() const { return isNew_; }
    // Reads contacts, names and next ids into the state (under its lock). A row that does not decode is left
    // out, named in `unreadable`, and its id stays taken (counters are raised past every stored id, read or not).
    // False when SQLite cannot read the file.
    bool Load(StoreState& state, std::vector<UnreadableRow>* unreadable);
    // Writes the contact (null: deletes it) with the next id, as one step; the error when it was not kept.
    HRESULT SaveContact(CEOID oid, const ContactRecord* record, CEOID nextOid);
    // Writes a named property with the next named number, as one step.
    HRESULT SaveName(const std::u16string& key, pim::CEPROPID id, std::uint32_t nextNamedNumber);
    HRESULT MarkSeeded();
    // Groups the writes until Commit into one step; Commit answers the first error since Begin (and then keeps
    // none of them).
    HRESULT Begin();
    HRESULT Commit();

private:
    explicit ContactFile(seeded_file::Opened opened);
    int SaveNumber(const char* name, std::uint64_t value);

    seeded_file::Opened opened_;
    sqlite3* db_;
    store_file::Transactions writes_;
    bool isNew_;
};

}  // namespace platform::contact_store
