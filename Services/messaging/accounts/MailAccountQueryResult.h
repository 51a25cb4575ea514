#pragma once
// The accounts one Select found, in the stores table's order. It never changes and fires no events.

#include "IQueryResult.h"
#include "Log/ScopedLog.h"
#include "accounts/MailAccount.h"

#include <vector>

namespace Parvel::database {

class MailAccountQueryResult final : public IQueryResult<MailAccount> {
public:
    MailAccountQueryResult(std::vector<MailAccount> accounts, Log::ScopedLogPtr log)
        : accounts_(std::move(accounts)), log_(std::move(log)) {}

    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(accounts_.size()); }
    // Null at or beyond GetCount.
    MailAccount* GetItem(std::uint32_t index) override {
        return index < accounts_.size() ? &accounts_[index] : nullptr;
    }

private:
    std::vector<MailAccount> accounts_;
    Log::ScopedLogPtr log_;
};

}  // namespace Parvel::database
