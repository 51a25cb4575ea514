#include "sqlite3x/transaction.h"

#include "sqlite3x/connection.h"

namespace sqlite3x {

transaction::~transaction() {
    try {
        rollback();
    } catch (...) {
        // A transaction abandoned by an exception must not throw a second time while it unwinds.
    }
}

void transaction::begin() {
    m_Connection.execute_nonquery(u"begin;");
    m_IsOpen = true;
}

void transaction::commit() {
    m_Connection.execute_nonquery(u"commit;");
    m_IsOpen = false;
}

void transaction::rollback() {
    if (!m_IsOpen) return;
    m_Connection.execute_nonquery(u"rollback;");
    m_IsOpen = false;
}

}  // namespace sqlite3x
