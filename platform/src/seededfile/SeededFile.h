#pragma once
// Opening the database file of a device store that is seeded once, as the call log and the contacts store keep.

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

struct Opened {
    Database db;
    bool seeded;  // the store's seed was written into the file before
};

// Opens or creates the file at `path` and runs `schema` (which creates only what is missing). `shapes` are queries
// naming the columns the store reads: one that does not prepare means a table of that name is not ours.
// `seededQuery` selects the meta row that marks the seed as written. nullopt when the file cannot be opened, the
// schema fails or a query does not prepare.
std::optional<Opened> Open(const std::filesystem::path& path, const char* schema, const char* seededQuery,
                           std::initializer_list<const char*> shapes);

}  // namespace platform::seeded_file
