#pragma once
// The SQLite file a running shell keeps the call log in: one row a call, in the order the calls came, written
// through as each change happens, one transaction a change.

#include "../seededfile/SeededFile.h"
#include "../storefile/Transactions.h"
#include "platform/PhoneCallLog.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace platform::call_log {

class LogFile {
public:
    // Opens or creates the file, locked for this process; an unreadable file is kept aside and a new one made.
    // Null when the file cannot be had (the status says why).
    static std::unique_ptr<LogFile> Open(const std::filesystem::path& path, StoreFileStatus* status);
    // Keeps the file aside (its rows could not be read) and makes a new, empty one in its place.
    static std::unique_ptr<LogFile> Replace(std::unique_ptr<LogFile> unreadable, const std::filesystem::path& path,
                                            StoreFileStatus* status);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Whether the file was made by this open (no seed was read into it yet).
    bool IsNew() const { return isNew_; }
    // Every row, oldest first, with its key. A row that does not decode is left out, named in `unreadable`, and
    // kept in the file from then on (DeleteAll leaves it). False when SQLite cannot read the file.
    bool Load(const std::function<void(std::int64_t key, CallLogEntry entry)>& call,
              std::vector<UnreadableRow>* unreadable);
    // Each change one step; the error when it was not kept. Insert gives the new row's key.
    HRESULT Insert(const CallLogEntry& entry, std::int64_t* key);
    HRESULT Delete(std::int64_t key);
    HRESULT DeleteAll();
    // Marks the file as seeded, so a restart reads it as it is even when the seed added nothing.
    HRESULT MarkSeeded();
    // Groups the changes until Commit into one step; Commit answers the first error since Begin (and then
    // keeps none of them).
    HRESULT Begin();
    HRESULT Commit();

private:
    explicit LogFile(seeded_file::Opened opened);

    seeded_file::Opened opened_;
    sqlite3* db_;
    store_file::Transactions writes_;
    bool isNew_;
    std::vector<std::int64_t> unreadable_;  // the keys of the rows Load left out
};

}  // namespace platform::call_log
