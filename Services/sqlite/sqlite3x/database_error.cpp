/*
 * Copies SQLite's message and extended code at construction, so the error stays readable after the
 * handle closes.
 */
#include "sqlite3x/database_error.h"

#include <sqlite3.h>

namespace sqlite3x {

database_error::database_error(const char* message) : std::runtime_error(message) {}

database_error::database_error(sqlite3* handle)
    : std::runtime_error(sqlite3_errmsg(handle)), m_Code(sqlite3_extended_errcode(handle)) {}

}  // namespace sqlite3x
