#pragma once
// sqlite3x::reader: a cursor over a command's rows, a small value beside its command. When the last reader
// of a command closes, the statement is reset so that the command can run again.

#include "Bstrlib/BString.h"

#include <cstdint>

namespace sqlite3x {

class command;

class reader {
public:
    explicit reader(command& source);
    ~reader();
    reader(reader&& other) noexcept;
    reader(const reader&) = delete;
    reader& operator=(const reader&) = delete;
    reader& operator=(reader&&) = delete;

    // Steps to the next row: true when one is ready, false at the end; SQLite's message on an error.
    bool read();
    // Columns of the current row; "reader is closed" on a closed reader, std::out_of_range "index out of
    // range" past the last column. NULL reads as 0 or the empty text.
    std::int32_t get_int(int index);
    std::int64_t get_int64(int index);
    Bstrlib::BString get_text(int index);
    // Does nothing on a closed reader.
    void close() noexcept;

private:
    command& checked_column(int index);

    command* m_Command;
};

}  // namespace sqlite3x
