#pragma once
// Opening the database file of a device store that is seeded once, as the call log and the contacts store keep.

#include "../storefile/StoreFile.h"

#include <sqlite3.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>

namespace platform::seeded_file {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// A statement prepared from fixed SQL, finalized with its owner; false when the SQL did not prepare.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// A store's tables: `schema` creates only what is missing; `shapes` are queries naming the columns the store
// reads (one that does not prepare means a table of that name is not ours); `seededQuery` selects the meta row
// that marks the seed as written.
struct Layout {
    const char* schema;
    const char* seededQuery;
    std::initializer_list<const char*> shapes;
};

// An open store file. The lock is released after the connection is closed (declared first, destroyed last).
struct Opened {
    std::unique_ptr<store_file::FileLock> lock;
    Database db;
    bool seeded = false;  // the store's seed was written into the file before
    StoreFileStatus status;
};

// Opens or creates the store file at `path`, locked for this process and only readable by the user. A file that
// is not a store of this layout (not a database, damaged, other tables) is kept aside and a new one made. The
// database is null when the file cannot be had: status InUse when another process holds it, else Failed.
Opened Open(const std::filesystem::path& path, const Layout& layout);

// Keeps the file aside (its records could not be read) and makes a new, empty store file in its place.
Opened Replace(Opened unreadable, const std::filesystem::path& path, const Layout& layout);

}  // namespace platform::seeded_file
