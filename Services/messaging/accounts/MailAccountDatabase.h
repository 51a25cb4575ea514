#pragma once
// MailAccountDatabase: the device's message accounts, one a message store, read afresh by every Select. The
// text-message store is no account; the ActiveSync store is one only while ActiveSync's mail is enabled.

#include "IDatabase.h"
#include "Log/ScopedLog.h"
#include "accounts/MailAccount.h"

#include <vector>

namespace Parvel::database {

class MailAccountDatabase final : public IDatabase<MailAccount> {
public:
    explicit MailAccountDatabase(Log::ScopedLogPtr log) : log_(std::move(log)) {}

    // Every account, in the stores table's order; where and sortBy are ignored. Throws Parvel::Exception when
    // the store cannot be reached.
    QueryResultPtr<MailAccount> Select(IWhereCondition* where, ISortBy* sortBy) override;
    // Accounts are the device's: always InvalidOperation.
    DatabaseOperationResult Insert(MailAccount* account) override;
    DatabaseOperationResult Delete(MailAccount* account) override;
    DatabaseOperationResult Update(MailAccount* account) override;

    // Rebuilds the accounts from the stores table.
    void PopulateAccounts();

private:
    void Write(int level, const Bstrlib::BString& text);

    Log::ScopedLogPtr log_;
    std::vector<MailAccount> accounts_;
};

// Whether ActiveSync's mail provider is enabled under an engine and under a partner.
bool IsActiveSyncMailEnabled();

}  // namespace Parvel::database
