#pragma once
// The writes of a store file, each change one transaction, or a group of changes one transaction.

#include "platform/Errors.h"

#include <sqlite3.h>

#include <functional>

namespace platform::store_file {

class Transactions {
public:
    explicit Transactions(sqlite3* db) : db_(db) {}

    // Runs the writes (which answer an SQLite result) in a transaction of their own, or in the open group; the
    // error when they were not kept.
    HRESULT Run(const std::function<int()>& writes);
    // Groups the changes until Commit into one transaction. Commit answers the first error since Begin, and
    // then keeps none of the group's changes.
    HRESULT Begin();
    HRESULT Commit();

private:
    sqlite3* db_;
    bool grouped_ = false;
    HRESULT groupError_ = S_OK;
};

}  // namespace platform::store_file
