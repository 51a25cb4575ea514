#pragma once
// The SQLite file a running shell keeps the call log in: one row a call, in the order the calls came, written
// through as each change happens.

#include "platform/PhoneCallLog.h"

#include <filesystem>
#include <functional>
#include <memory>

struct sqlite3;

namespace platform::call_log {

class LogFile {
public:
    // Opens or creates the file; null when it cannot be opened or is not a call log of ours.
    static std::unique_ptr<LogFile> Open(const std::filesystem::path& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Whether the file was made by this open (no seed was read into it yet).
    bool IsNew() const { return isNew_; }
    // Every row, oldest first, with its key; false when a row cannot be read.
    bool Load(const std::function<void(std::int64_t key, CallLogEntry entry)>& call);
    // The new row's key; 0 when it could not be written.
    std::int64_t Insert(const CallLogEntry& entry);
    void Delete(std::int64_t key);
    void DeleteAll();
    // Marks the file as seeded, so a restart reads it as it is even when the seed added nothing.
    void MarkSeeded();
    // Groups the writes in between into one transaction.
    void Begin();
    void Commit();

private:
    LogFile(sqlite3* db, bool isNew) : db_(db), isNew_(isNew) {}
    bool Execute(const char* sql);

    sqlite3* db_;
    bool isNew_;
};

}  // namespace platform::call_log
