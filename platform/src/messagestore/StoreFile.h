#pragma once
// The SQLite file a running shell keeps the messaging store in: every change is written through as it happens,
// so the file always holds the store as the last call left it.

#include "StoreState.h"

#include <filesystem>
#include <memory>

struct sqlite3;

namespace platform::message_store {

class StoreFile {
public:
    // Opens or creates the file; null when it cannot be opened or is not a store file of ours.
    static std::unique_ptr<StoreFile> Open(const std::filesystem::path& path);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Whether the file holds no store yet.
    bool IsEmpty();
    // Reads everything into the state (under its lock); false when a record cannot be read.
    bool Load(StoreState& state);

    void SaveStore(const StoreRecord& store);
    void ForgetStore(const EntryId& store);
    void SaveFolder(const EntryId& folder, const FolderRecord& record);
    // A new or moved message goes to the end of its folder's order; a changed one keeps its place.
    void SaveMessage(const EntryId& id, const MessageRecord& record, bool toEnd);
    void ForgetMessage(const EntryId& id);
    void SaveNextEntry(std::uint64_t next);
    // Groups the writes in between into one transaction.
    void Begin() { Execute("BEGIN"); }
    void Commit() { Execute("COMMIT"); }

private:
    explicit StoreFile(sqlite3* db) : db_(db) {}
    bool Execute(const char* sql);

    sqlite3* db_;
};

}  // namespace platform::message_store
