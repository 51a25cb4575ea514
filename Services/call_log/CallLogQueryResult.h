#pragma once
// CallLogQueryResult: the calls a Select found, newest first. It owns its entries through shared pointers,
// which it shares with every script value of an entry and with other results an entry is added to, so an entry
// lives while anything can reach it. It does not follow the log (no change events).

#include "CallLogContact.h"
#include "IQueryResult.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Parvel::database {

class CallLogQueryResult : public IQueryResult<CallLogContact> {
public:
    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(m_Entries.size()); }
    // Null at or beyond GetCount.
    CallLogContact* GetItem(std::uint32_t index) override {
        return index < m_Entries.size() ? m_Entries[index].get() : nullptr;
    }
    // The entry itself, shared.
    std::shared_ptr<CallLogContact> GetItemHandle(std::uint32_t index) override {
        return index < m_Entries.size() ? m_Entries[index] : nullptr;
    }
    // Appends the entry without a change event.
    void AddItem(CallLogContactPtr entry) { m_Entries.push_back(std::move(entry)); }
    std::vector<CallLogContactPtr>& GetEntries() { return m_Entries; }

    static void* s_pvSwigType;

private:
    std::vector<CallLogContactPtr> m_Entries;
};

using CallLogQueryResultPtr = boost::intrusive_ptr<CallLogQueryResult>;

}  // namespace Parvel::database
