/*
 * Builds a SQLite file from a string of SQL, replacing what was at the output path, and turns
 * SQLite failures into std::runtime_error.
 */
#include "CitiesDbGenerator.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace citiesdb {

namespace {

using Handle = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

void Execute(sqlite3* handle, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "unknown SQLite failure";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

}  // namespace

void Generate(const std::string& sql, const std::filesystem::path& output, Countries countries) {
    std::filesystem::remove(output);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open(output.c_str(), &raw);
    // sqlite3_open can hand back a handle even on failure, so it is owned before the result is
    // checked.
    Handle handle(raw, &sqlite3_close);
    if (opened != SQLITE_OK) throw std::runtime_error("cannot create " + output.string());
    // COMMIT follows the text directly, so sql has to end its last statement with a semicolon.
    Execute(handle.get(), "BEGIN;" + sql + "COMMIT;");
    if (countries == Countries::Drop) Execute(handle.get(), "DROP TABLE countries;");
}

}  // namespace citiesdb
