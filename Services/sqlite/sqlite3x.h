#pragma once
// The SQLite layer: connection, command, reader, transaction and the error they throw.

#include "sqlite3x/command.h"
#include "sqlite3x/connection.h"
#include "sqlite3x/database_error.h"
#include "sqlite3x/reader.h"
#include "sqlite3x/transaction.h"
