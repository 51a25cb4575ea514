#pragma once
// What the SQLite files of the device stores share: one writing process a file (an advisory lock held while the
// store is open), files only the user can read, and SQLite's results turned into the errors the store's callers
// know. An unreadable file is moved aside by KeepStoreFileAside (platform/PersonalFiles.h).

#include "platform/Errors.h"
#include "platform/StoreFile.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace platform::store_file {

// The errors a store answers beside those of the shared list: a write that failed, and a file that another
// process holds.
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_SHARING_VIOLATION = 32;

// An exclusive advisory lock on a store file while it lives. The descriptor must outlive the SQLite connection
// to the file: closing any descriptor of a file drops the process's SQLite locks on it.
class FileLock {
public:
    // Locks the file, made 0600 when missing (and made 0600 when it was not); waits up to `wait` for another
    // process to let go. Null when the file cannot be made or locked; *inUse tells which.
    static std::unique_ptr<FileLock> Take(const std::filesystem::path& file, std::chrono::milliseconds wait,
                                          bool* inUse);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

// How long a store waits for another process to close its file, for SQLite's lock as for ours.
constexpr std::chrono::milliseconds kBusyWait{5000};

// The HRESULT a store answers for a failed SQLite step: a full disk, a file another process holds, or a failed
// write (the system refused it for another reason, such as a size limit).
HRESULT ErrorOf(int sqliteResult);

// The error a store answers for every change while it has no file: another process holds it, or it could not
// be had.
HRESULT RefusalOf(StoreFileState state);

// Runs fixed SQL without results; the SQLite result.
int Execute(sqlite3* db, const char* sql);

// SQLite's settings for a store file: its log written ahead (one sync a change), its default full sync, and the
// busy wait. The SQLite result.
int Configure(sqlite3* db);

}  // namespace platform::store_file
