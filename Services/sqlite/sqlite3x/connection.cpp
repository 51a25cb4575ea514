/*
 * Owns the SQLite handle from open to close and runs single statements through short-lived
 * commands. A null handle means closed, and the operations that need a database check for it
 * first.
 */
#include "sqlite3x/connection.h"

#include "sqlite3x/command.h"
#include "sqlite3x/database_error.h"

#include <sqlite3.h>

namespace sqlite3x {

connection::~connection() { close(); }

void connection::open(const char16_t* path) {
    close();
    sqlite3* handle = nullptr;
    // The member is set only on success, so a failed open leaves the connection closed, even if it
    // was open before.
    if (sqlite3_open16(path, &handle) != SQLITE_OK) {
        // SQLite hands out a handle even when opening fails, only so that its message can be read.
        sqlite3_close(handle);
        throw database_error("unable to open database");
    }
    m_Handle = handle;
}

void connection::close() {
    if (m_Handle == nullptr) return;
    // SQLite refuses to close a handle that still has unfinalized statements, hence commands must
    // die first.
    sqlite3_close(m_Handle);
    m_Handle = nullptr;
}

void connection::set_busy_timeout(std::int32_t milliseconds) {
    if (m_Handle == nullptr) throw database_error("database is not open");
    if (sqlite3_busy_timeout(m_Handle, milliseconds) != SQLITE_OK) throw database_error(m_Handle);
}

void connection::execute_nonquery(const char16_t* sql) {
    if (m_Handle == nullptr) throw database_error("database is not open");
    // The temporary command is finalized at the end of this statement, also when it throws.
    command(*this, sql).execute_nonquery();
}

void connection::execute_nonquery(const Bstrlib::BString& sql) {
    if (m_Handle == nullptr) throw database_error("database is not open");
    command(*this, sql).execute_nonquery();
}

}  // namespace sqlite3x
