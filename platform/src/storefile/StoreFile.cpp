/*
 * Takes the advisory lock that keeps a second process off a store file, prepares an SQLite
 * connection to such a file, and turns results into HRESULTs. The FileLock is meant to be taken
 * before the connection opens and dropped after it closes.
 */
#include "StoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform::store_file {

std::unique_ptr<FileLock> FileLock::Take(const std::filesystem::path& file, std::chrono::milliseconds wait,
                                         bool* inUse) {
    *inUse = false;
    // A failure here is not lost: the open below then fails and answers null.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Personal data: no other account may read the file. SQLite gives its journal and log the file's mode.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    // From here the lock owns the descriptor, so each early return closes it.
    std::unique_ptr<FileLock> lock(new FileLock(fd));
    // The mode given to open applies to a new file alone; this narrows one that already existed.
    if (::fchmod(fd, 0600) != 0) return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // flock has no timeout, so the lock is polled every 20 ms. With a wait of 0 it is tried once.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return nullptr;
        if (std::chrono::steady_clock::now() >= deadline) {
            *inUse = true;
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return lock;
}

FileLock::~FileLock() { ::close(fd_); }

HRESULT ErrorOf(int sqliteResult) {
    // The low byte is the primary code: the extended SQLITE_BUSY_SNAPSHOT, 517, becomes 5,
    // SQLITE_BUSY.
    switch (sqliteResult & 0xFF) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW: return S_OK;
        case SQLITE_FULL: return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
        case SQLITE_NOMEM: return HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY);
        default: return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
    }
}

HRESULT RefusalOf(StoreFileState state) {
    return HRESULT_FROM_WIN32(state == StoreFileState::InUse ? ERROR_SHARING_VIOLATION : ERROR_WRITE_FAULT);
}

int Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int Configure(sqlite3* db) {
    // Set first, so that the switch to WAL already waits for a busy file.
    sqlite3_busy_timeout(db, static_cast<int>(kBusyWait.count()));
    return Execute(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
}

}  // namespace platform::store_file
