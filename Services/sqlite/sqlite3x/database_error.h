#pragma once
// What the SQLite layer throws: a fixed English text, or SQLite's own message and code for the connection's last
// error.

#include <stdexcept>

struct sqlite3;

namespace sqlite3x {

class database_error : public std::runtime_error {
public:
    explicit database_error(const char* message);
    // SQLite's message (UTF-8) for the last error on the handle.
    explicit database_error(sqlite3* handle);

    // SQLite's result code (extended) of the error; 0 for an error of the layer's own.
    int code() const noexcept { return m_Code; }

private:
    int m_Code = 0;
};

}  // namespace sqlite3x
