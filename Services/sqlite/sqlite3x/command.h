#pragma once
// sqlite3x::command: one prepared statement and its parameter bindings. It lives on the stack of the
// operation that runs it, beside its connection (which must outlive it); destruction finalizes the statement.
// Execute it any number of times, as long as each execution's readers are closed.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <optional>

struct sqlite3_stmt;

namespace sqlite3x {

class connection;
class reader;

class command {
public:
    // Prepares the first statement of the text (the rest is ignored); SQLite's message on failure.
    command(connection& owner, const char16_t* sql);
    command(connection& owner, const Bstrlib::BString& sql);
    ~command();
    command(const command&) = delete;
    command& operator=(const command&) = delete;

    // Parameter indexes start at 1. A 32-bit value is bound sign-extended as 64-bit; text is copied at once.
    void bind(int index, std::int32_t value);
    void bind(int index, std::int64_t value);
    void bind(int index, const Bstrlib::BString& value);

    reader execute_reader();
    // Steps once: statements that change data complete there, queries stop at their first row.
    void execute_nonquery();
    // Column 0 of the first row, or nothing when there is no row.
    std::optional<std::int64_t> execute_int64();

private:
    friend class reader;

    void prepare(const void* sql, int byteCount);

    connection& m_Connection;
    sqlite3_stmt* m_Statement = nullptr;
    std::int32_t m_ReaderCount = 0;
    std::int32_t m_ColumnCount = 0;
};

}  // namespace sqlite3x
