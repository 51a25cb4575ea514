#pragma once
// What the SQLite layer throws: a fixed English text, or SQLite's own message for the connection's last error.

#include <stdexcept>

struct sqlite3;

namespace sqlite3x {

class database_error : public std::runtime_error {
public:
    explicit database_error(const char* message);
    // SQLite's message (UTF-8) for the last error on the handle.
    explicit database_error(sqlite3* handle);
};

}  // namespace sqlite3x
