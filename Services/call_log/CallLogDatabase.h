#pragma once
// CallLogDatabase: the phone's call log as an IDatabase of CallLogContact. Select reads the newest records
// (at most LastNumberOfCalls of them, 0 for all) through the phone library and keeps those of the condition's
// direction; Delete removes the first record with an entry's start and end times, DeleteAll every record.
// Insert and Update are not supported. The log is opened and closed within each call. UI thread only.

#include "CallLogContact.h"
#include "CallLogQueryResult.h"
#include "IDatabase.h"

#include <cstdint>

namespace Parvel::database {

class CallLogDatabase : public IDatabase<CallLogContact> {
public:
    // Throws Parvel::Exception with the failing result when the log cannot be opened, sought, read or closed
    // (the log is closed first). `where` is taken as a CallLogWhereCondition; `sortBy` is ignored.
    QueryResultPtr<CallLogContact> Select(IWhereCondition* where, ISortBy* sortBy) override;
    DatabaseOperationResult Insert(CallLogContact* record) override;
    // Success when a record was deleted, Unknown otherwise; the entry itself stays as it is.
    DatabaseOperationResult Delete(CallLogContact* record) override;
    DatabaseOperationResult Update(CallLogContact* record) override;
    void DeleteAll();

    std::uint32_t GetLastNumberOfCalls() const { return m_LastNumberOfCalls; }
    void SetLastNumberOfCalls(std::uint32_t count) { m_LastNumberOfCalls = count; }

    static void* s_pvSwigType;

private:
    std::uint32_t m_LastNumberOfCalls = 0;
};

}  // namespace Parvel::database
