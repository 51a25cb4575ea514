#include "SeededFile.h"

#include <utility>

namespace platform::seeded_file {

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

}  // namespace

std::optional<Opened> Open(const std::filesystem::path& path, const char* schema, const char* seededQuery,
                           std::initializer_list<const char*> shapes) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK || sqlite3_exec(db.get(), schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return std::nullopt;
    }
    for (const char* shape : shapes) {
        if (!Prepare(db.get(), shape)) return std::nullopt;
    }
    const Statement query = Prepare(db.get(), seededQuery);
    if (!query) return std::nullopt;
    const bool seeded = sqlite3_step(query.get()) == SQLITE_ROW;
    return Opened{std::move(db), seeded};
}

}  // namespace platform::seeded_file
