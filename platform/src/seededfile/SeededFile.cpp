#include "SeededFile.h"

#include <utility>

namespace platform::seeded_file {

std::optional<Opened> Open(const std::filesystem::path& path, const char* schema, const char* seededQuery,
                           std::initializer_list<const char*> shapes) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK || sqlite3_exec(db.get(), schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return std::nullopt;
    }
    for (const char* shape : shapes) {
        if (!Statement(db.get(), shape)) return std::nullopt;
    }
    const Statement query(db.get(), seededQuery);
    if (!query) return std::nullopt;
    const bool seeded = sqlite3_step(query.get()) == SQLITE_ROW;
    return Opened{std::move(db), seeded};
}

}  // namespace platform::seeded_file
