#pragma once
// PoomQueryResult: a Select's store collection as a query result. It reports at most 15 contacts, makes a
// contact only when its index is first asked for, and resets (CollectionReset) whenever the store's count
// of the collection changes; a change that keeps the count resets nothing. UI thread only.

#include "IQueryResult.h"
#include "PoomContact.h"
#include "platform/ContactStore.h"

#include <cstdint>
#include <vector>

namespace Parvel::services::contacts {

class PoomQueryResult : public database::IQueryResult<PoomContact> {
public:
    // Follows the contacts database's change events from now on.
    explicit PoomQueryResult(platform::pim::ItemsPtr items);
    ~PoomQueryResult() override;

    // min(store count, limit).
    std::uint32_t GetCount() override;
    // The contact at the index (store position index + 1), made on first use; null at or past the cache's
    // end. Throws Parvel::Exception when the store refuses the item.
    PoomContact* GetItem(std::uint32_t index) override;
    // The collection's own count; 0 without a collection or when the store fails.
    std::uint32_t GetStoreCount();
    // Empties the item cache, sizes it to GetCount and notes the store count.
    void Refresh();

private:
    void OnContactCreatedOrDeleted(PoomContact* contact);
    void OnContactDeleted(std::uint32_t oid);
    void OnContactChanged(PoomContact* contact);
    void OnStoreChanged();

    platform::pim::ItemsPtr m_Items;
    std::vector<PoomContactPtr> m_Cache;
    std::uint32_t m_LastStoreCount = 0;
    std::uint32_t m_Limit = 15;
};

}  // namespace Parvel::services::contacts
