#pragma once
// sqlite3x::connection: one open SQLite database. Not copyable; the owner holds it directly or through a
// shared pointer, and every command prepared on it must die first. Destruction closes the handle.

#include "Bstrlib/BString.h"

#include <cstdint>

struct sqlite3;

namespace sqlite3x {

class connection {
public:
    connection() = default;
    ~connection();
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    // Opens (or creates) the file, read-write; "unable to open database" on failure. An open handle is
    // closed first.
    void open(const char16_t* path);
    void close();
    bool is_open() const noexcept { return m_Handle != nullptr; }

    // Throws "database is not open" without a handle.
    void set_busy_timeout(std::int32_t milliseconds);
    // Runs the first statement of the text to its first step; "database is not open" without a handle.
    void execute_nonquery(const char16_t* sql);
    void execute_nonquery(const Bstrlib::BString& sql);

    // The raw handle, null when closed; for registering functions and collations.
    sqlite3* handle() const noexcept { return m_Handle; }

private:
    sqlite3* m_Handle = nullptr;
};

}  // namespace sqlite3x
