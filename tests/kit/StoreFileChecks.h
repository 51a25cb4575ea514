#pragma once
// Checks of store files for durability tests: SQLite's integrity check, a file's mode, and a process-wide limit
// on file sizes that makes writes fail as on a full disk. Tests that use IntegrityOf link SQLite.

#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace testkit {

// "ok" for a sound SQLite file, else what PRAGMA integrity_check (or the open) says.
inline std::string IntegrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        answer = "cannot open: " + std::string(sqlite3_errmsg(db));
    } else {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
            while (sqlite3_step(check) == SQLITE_ROW) {
                if (!answer.empty()) answer += "; ";
                answer += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            }
        } else {
            answer = sqlite3_errmsg(db);
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return answer;
}

// Runs SQL on a store file as another program would (for damaging rows on purpose); "" or SQLite's message.
inline std::string ExecuteOn(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        answer = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return answer;
}

// The bytes of the first column of the query's first row; none without a row.
inline std::optional<std::string> FirstBytesOf(const std::filesystem::path& file, const std::string& query) {
    sqlite3* db = nullptr;
    std::optional<std::string> bytes;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        bytes = std::string(data != nullptr ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return bytes;
}

// The permission bits of a file (0 when missing).
inline unsigned ModeOf(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_mode & 0777) : 0u;
}

// From now on no file of this process grows past `bytes`: a write beyond fails as on a full disk (instead of the
// kernel's signal ending the process). For forked children only.
inline void LimitFileSizes(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace testkit
