/*
 * Steps a command's statement and reads columns of its current row. Readers of one command share
 * that statement and therefore its position; the command counts them, and the last to close resets
 * it. A null command pointer marks a closed or moved-from reader.
 */
#include "sqlite3x/reader.h"

#include "sqlite3x/command.h"
#include "sqlite3x/connection.h"
#include "sqlite3x/database_error.h"

#include <sqlite3.h>

#include <stdexcept>

namespace sqlite3x {

reader::reader(command& source) : m_Command(&source) { ++source.m_ReaderCount; }

// The count stays as it is, because the new reader takes over the old one's share.
reader::reader(reader&& other) noexcept : m_Command(other.m_Command) { other.m_Command = nullptr; }

reader::~reader() { close(); }

bool reader::read() {
    if (m_Command == nullptr) throw database_error("reader is closed");
    switch (sqlite3_step(m_Command->m_Statement)) {
        case SQLITE_ROW:
            return true;
        case SQLITE_DONE:
            return false;
        default:
            throw database_error(m_Command->m_Connection.handle());
    }
}

command& reader::checked_column(int index) {
    if (m_Command == nullptr) throw database_error("reader is closed");
    // With 3 columns, 0 to 2 pass; a statement without columns refuses every index.
    if (index < 0 || index > m_Command->m_ColumnCount - 1) throw std::out_of_range("index out of range");
    return *m_Command;
}

std::int32_t reader::get_int(int index) { return sqlite3_column_int(checked_column(index).m_Statement, index); }

std::int64_t reader::get_int64(int index) {
    return sqlite3_column_int64(checked_column(index).m_Statement, index);
}

Bstrlib::BString reader::get_text(int index) {
    sqlite3_stmt* statement = checked_column(index).m_Statement;
    const auto* units = static_cast<const char16_t*>(sqlite3_column_text16(statement, index));
    if (units == nullptr) return {};
    // The byte count is asked for after the text, once SQLite has converted the value to UTF-16;
    // half of it is the number of units.
    return Bstrlib::BString(units, sqlite3_column_bytes16(statement, index) / 2);
}

void reader::close() noexcept {
    if (m_Command == nullptr) return;
    if (--m_Command->m_ReaderCount == 0) sqlite3_reset(m_Command->m_Statement);
    m_Command = nullptr;
}

}  // namespace sqlite3x
