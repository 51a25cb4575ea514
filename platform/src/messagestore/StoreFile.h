#pragma once
// The SQLite file a running shell keeps the messaging store in: every change is written through as it happens,
// each as one transaction, so the file always holds the store as the last change reported done left it. The
// file is this process's alone while it is open (an exclusive lock held until it closes) and its owner's only
// (mode 0600).

#include "StoreState.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace platform::message_store {

class StoreFile {
public:
    enum class Refusal {
        None,
        CannotOpen,  // no file can be opened or created there
        InUse,       // another process keeps the store in it
        Unreadable,  // it is no store file of ours, or damaged
    };

    // Opens or creates the file and takes it for this process; null, with the reason, when that fails.
    static std::unique_ptr<StoreFile> Open(const std::filesystem::path& path, Refusal& refusal);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Whether the file holds no store yet; none when that cannot be read.
    std::optional<bool> IsEmpty();
    // Reads everything into the state (under its lock). A store or message row that does not decode (or a
    // message of no folder) is left out and named in `unreadable`; its identifier stays taken, so no new entry
    // is written over it. False when SQLite cannot read the file.
    bool Load(StoreState& state, std::vector<UnreadableRow>* unreadable);

    // Runs the writes of one change as one transaction: S_OK when all of them are on disk, else the failure
    // (mapi::kNotEnoughDisk, mapi::kDiskError) with the file as it was. Inside a batch the writes join the batch's transaction.
    HRESULT Change(const std::function<bool()>& writes);
    // Groups the changes in between into one transaction, which Commit ends; S_OK or the failure as above
    // (a failed batch leaves nothing of it on disk).
    HRESULT Begin();
    HRESULT Commit();
    void Rollback();

    // The writes, for Change: each false when SQLite refused it.
    bool SaveStore(const StoreRecord& store);
    bool ForgetStore(const EntryId& store);
    bool SaveFolder(const EntryId& folder, const FolderRecord& record);
    // A new or moved message goes to the end of its folder's order; a changed one keeps its place.
    bool SaveMessage(const EntryId& id, const MessageRecord& record, bool toEnd);
    bool ForgetMessage(const EntryId& id);
    bool SaveNextEntry(std::uint64_t next);

    // For tests of a full disk: the file may grow by `pages` pages at most from now on.
    bool LimitGrowth(int pages);

private:
    explicit StoreFile(sqlite3* db) : db_(db) {}
    bool Execute(const char* sql);
    HRESULT Failure() const;

    sqlite3* db_;
    bool inBatch_ = false;
    HRESULT batchFailure_ = S_OK;  // the first write of the batch that failed
};

}  // namespace platform::message_store
