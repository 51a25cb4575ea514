/*
 * Opens a store's SQLite file under its lock and tells whether its seed was written before. An
 * attempt takes the lock, opens and configures the database, applies the schema, prepares each
 * shape query and runs the seeded query; the first failure skips the later steps. A file found
 * unreadable is put aside and the attempt runs once more, and that second result is returned
 * whatever it is.
 */
#include "SeededFile.h"

#include "platform/PersonalFiles.h"

#include <utility>

namespace platform::seeded_file {

namespace {

// Whether SQLite's answer means that the file is not a store we can read (rather than that it could not be
// reached just now).
bool IsUnreadable(int result) {
    // Extended codes carry the primary one in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xFF is
    // 11, SQLITE_CORRUPT.
    const int primary = result & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// Opens the locked file; *unreadable tells a file that is not ours from one that could not be reached.
Opened Attempt(const std::filesystem::path& path, const Layout& layout, bool* unreadable) {
    *unreadable = false;
    Opened opened;
    bool inUse = false;
    opened.lock = store_file::FileLock::Take(path, store_file::kBusyWait, &inUse);
    if (opened.lock == nullptr) {
        opened.status.state = inUse ? StoreFileState::InUse : StoreFileState::Failed;
        return opened;
    }
    std::error_code ignored;
    // Taken before SQLite can write the schema, after which a new file would have a size too. An
    // empty file counts as new.
    const bool existed = std::filesystem::file_size(path, ignored) > 0;
    sqlite3* raw = nullptr;
    int result = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before the result is looked at, since a failed open usually still hands back a
    // connection that must be closed.
    Database db(raw);
    if (result == SQLITE_OK) result = store_file::Configure(db.get());
    if (result == SQLITE_OK) result = store_file::Execute(db.get(), layout.schema);
    for (const char* shape : layout.shapes) {
        if (result != SQLITE_OK) break;
        if (!Statement(db.get(), shape)) result = sqlite3_errcode(db.get());
    }
    // Stays empty when the question could not be answered, which differs from an answer of "not
    // seeded".
    std::optional<bool> seeded;
    if (result == SQLITE_OK) {
        const Statement query(db.get(), layout.seededQuery);
        const int step = query ? sqlite3_step(query.get()) : sqlite3_errcode(db.get());
        if (step == SQLITE_ROW || step == SQLITE_DONE) {
            seeded = step == SQLITE_ROW;
        } else {
            result = step;
        }
    }
    if (!seeded) {
        *unreadable = existed && IsUnreadable(result);
        opened.status.state = StoreFileState::Failed;
        return opened;
    }
    opened.db = std::move(db);
    opened.seeded = *seeded;
    opened.status.state = existed ? StoreFileState::Opened : StoreFileState::Created;
    return opened;
}

}  // namespace

Opened Open(const std::filesystem::path& path, const Layout& layout) {
    bool unreadable = false;
    Opened opened = Attempt(path, layout, &unreadable);
    return unreadable ? Replace(std::move(opened), path, layout) : std::move(opened);
}

Opened Replace(Opened unreadable, const std::filesystem::path& path, const Layout& layout) {
    // The connection closes while the lock is still held, and the lock goes before the second
    // attempt takes it again.
    unreadable.db.reset();
    unreadable.lock.reset();
    const std::optional<std::filesystem::path> aside = KeepStoreFileAside(path, kUnreadableNames);
    if (!aside) return Opened{};
    bool stillUnreadable = false;
    Opened opened = Attempt(path, layout, &stillUnreadable);
    if (opened.db != nullptr) {
        opened.status.state = StoreFileState::KeptAside;
        opened.status.keptAs = *aside;
    }
    return opened;
}

}  // namespace platform::seeded_file
