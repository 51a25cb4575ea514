#pragma once
// sqlite3x::transaction: an explicit begin, commit and rollback on a connection. A transaction left open
// (an exception between begin and commit) is rolled back by the destructor, which never throws.

namespace sqlite3x {

class connection;

class transaction {
public:
    explicit transaction(connection& owner) noexcept : m_Connection(owner) {}
    ~transaction();
    transaction(const transaction&) = delete;
    transaction& operator=(const transaction&) = delete;

    void begin();
    void commit();
    // Does nothing unless the transaction is open.
    void rollback();

private:
    connection& m_Connection;
    bool m_IsOpen = false;
};

}  // namespace sqlite3x
