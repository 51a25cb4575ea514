/*
 * Turns SQL text into a SQLite statement, binds values to it and runs it. Every execution goes
 * through a reader, whose closing resets the statement, so the two shortcuts leave the command
 * ready for another run. Bindings survive that reset and stay until they are bound again.
 */
#include "sqlite3x/command.h"

#include "sqlite3x/connection.h"
#include "sqlite3x/database_error.h"
#include "sqlite3x/reader.h"

#include <sqlite3.h>

namespace sqlite3x {

command::command(connection& owner, const char16_t* sql) : m_Connection(owner) { prepare(sql, -1); }

command::command(connection& owner, const Bstrlib::BString& sql) : m_Connection(owner) {
    // SQLite counts bytes, not units: a text of 5 units passes 10.
    prepare(sql.data(), sql.length() * 2);
}

void command::prepare(const void* sql, int byteCount) {
    sqlite3* handle = m_Connection.handle();
    if (handle == nullptr) throw database_error("database is not open");
    // The first-generation call, as this layer always used: a changed schema reports an error instead of
    // re-preparing behind the caller's back.
    if (sqlite3_prepare16(handle, sql, byteCount, &m_Statement, nullptr) != SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the statement is released
        // here.
        sqlite3_finalize(m_Statement);
        m_Statement = nullptr;
        throw database_error(handle);
    }
    // Empty text or a lone comment prepares successfully but yields no statement.
    m_ColumnCount = m_Statement != nullptr ? sqlite3_column_count(m_Statement) : 0;
}

command::~command() { sqlite3_finalize(m_Statement); }

void command::bind(int index, std::int32_t value) { bind(index, static_cast<std::int64_t>(value)); }

void command::bind(int index, std::int64_t value) {
    // SQLite refuses to bind while the statement has been stepped and not reset, so close the
    // readers first.
    if (sqlite3_bind_int64(m_Statement, index, value) != SQLITE_OK) throw database_error(m_Connection.handle());
}

void command::bind(int index, const Bstrlib::BString& value) {
    // A null pointer would bind NULL; the empty text stays text.
    static const char16_t empty = 0;
    const void* units = value.length() > 0 ? static_cast<const void*>(value.data()) : &empty;
    if (sqlite3_bind_text16(m_Statement, index, units, value.length() * 2, SQLITE_TRANSIENT) != SQLITE_OK) {
        throw database_error(m_Connection.handle());
    }
}

reader command::execute_reader() { return reader(*this); }

void command::execute_nonquery() {
    reader rows(*this);
    rows.read();
}

std::optional<std::int64_t> command::execute_int64() {
    reader rows(*this);
    if (!rows.read()) return std::nullopt;
    // The value is fetched before the reader's destructor resets the statement. A NULL column
    // gives 0, unlike a missing row, which gives nothing.
    return rows.get_int64(0);
}

}  // namespace sqlite3x
