/*
 * Wraps store writes in SQLite transactions. BEGIN IMMEDIATE takes the write lock before the
 * writes run, so a busy file shows up at the start. Run commits its own transaction unless Begin
 * has opened a group; then it joins that group, and after the group's first error later writes are
 * skipped.
 */
#include "Transactions.h"

#include "StoreFile.h"

namespace platform::store_file {

namespace {

// A failed step or commit may leave the transaction open: none of its writes is kept.
void EndOpenTransaction(sqlite3* db) {
    if (sqlite3_get_autocommit(db) == 0) Execute(db, "ROLLBACK");
}

int Completed(int result) { return result == SQLITE_DONE || result == SQLITE_ROW ? SQLITE_OK : result; }

}  // namespace

HRESULT Transactions::Begin() {
    const int result = Execute(db_, "BEGIN IMMEDIATE");
    grouped_ = result == SQLITE_OK;
    groupError_ = ErrorOf(result);
    return groupError_;
}

HRESULT Transactions::Commit() {
    // After a failed Begin this answers Begin's error.
    if (!grouped_) return groupError_;
    grouped_ = false;
    if (groupError_ == S_OK) groupError_ = ErrorOf(Execute(db_, "COMMIT"));
    // After a failed write COMMIT was skipped, and this rolls the group back. After a successful
    // COMMIT it does nothing.
    EndOpenTransaction(db_);
    return groupError_;
}

HRESULT Transactions::Run(const std::function<int()>& writes) {
    if (grouped_) {
        if (groupError_ == S_OK) groupError_ = ErrorOf(Completed(writes()));
        return groupError_;
    }
    int result = Execute(db_, "BEGIN IMMEDIATE");
    if (result == SQLITE_OK) result = Completed(writes());
    if (result == SQLITE_OK) result = Execute(db_, "COMMIT");
    const HRESULT error = ErrorOf(result);
    EndOpenTransaction(db_);
    return error;
}

}  // namespace platform::store_file
