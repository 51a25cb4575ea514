/*
 * Shows a store collection as a list of contacts that are made on demand and kept in m_Cache. The
 * constructor connects to the database's three events, which all lead to OnStoreChanged. Refresh
 * must have run before GetItem can return anything, because the cache's size sets the valid
 * indexes.
 */
#include "PoomQueryResult.h"

#include "Exception.h"
#include "PoomDatabase.h"

#include <algorithm>

namespace Parvel::services::contacts {

namespace {
constexpr const char* kGetItem = "Parvel::services::contacts::PoomQueryResult::GetItem";
}

PoomQueryResult::PoomQueryResult(platform::pim::ItemsPtr items) : m_Items(std::move(items)) {
    if (PoomDatabase* database = PoomDatabase::Find()) {
        database->OnContactCreated.Connect(this, &PoomQueryResult::OnContactCreatedOrDeleted);
        database->OnContactDeleted.Connect(this, &PoomQueryResult::OnContactDeleted);
        database->OnContactChanged.Connect(this, &PoomQueryResult::OnContactChanged);
    }
}

PoomQueryResult::~PoomQueryResult() {
    // Find and not Instance, because a result released after the shutdown must not start the
    // database again.
    if (PoomDatabase* database = PoomDatabase::Find()) {
        database->OnContactCreated.Disconnect(this, &PoomQueryResult::OnContactCreatedOrDeleted);
        database->OnContactDeleted.Disconnect(this, &PoomQueryResult::OnContactDeleted);
        database->OnContactChanged.Disconnect(this, &PoomQueryResult::OnContactChanged);
    }
    m_Cache.clear();
    m_Items.reset();
}

std::uint32_t PoomQueryResult::GetCount() {
    const std::uint32_t count = GetStoreCount();
    // A limit of 0 means no limit; with 15, a store count of 40 gives 15.
    return m_Limit != 0 ? std::min(count, m_Limit) : count;
}

std::uint32_t PoomQueryResult::GetStoreCount() {
    int count = 0;
    if (m_Items == nullptr || m_Items->GetCount(&count) < 0 || count < 0) return 0;
    return static_cast<std::uint32_t>(count);
}

void PoomQueryResult::Refresh() {
    // Without the clear, resize would keep the old contacts at their indexes. Dropping them ends
    // the cache's references, so a pointer from GetItem stays valid past this point only if its
    // user holds a reference.
    m_Cache.clear();
    m_Cache.resize(GetCount());
    m_LastStoreCount = GetStoreCount();
}

PoomContact* PoomQueryResult::GetItem(std::uint32_t index) {
    if (index >= m_Cache.size()) return nullptr;
    PoomContactPtr& entry = m_Cache[index];
    if (entry == nullptr) {
        if (m_Items == nullptr)
            throw Exception(Bstrlib::BString(u"Item collection not initialized."), kGetItem, __LINE__);
        platform::pim::ItemPtr item;
        // The store counts from 1. The entry is filled only on success, so a refused item is asked
        // for again next time.
        const platform::HRESULT result = m_Items->Item(static_cast<int>(index) + 1, &item);
        if (result < 0) throw Exception(result, kGetItem, __LINE__);
        entry = new PoomContact(std::move(item));
    }
    return entry.get();
}

void PoomQueryResult::OnContactCreatedOrDeleted(PoomContact*) { OnStoreChanged(); }
void PoomQueryResult::OnContactDeleted(std::uint32_t) { OnStoreChanged(); }
void PoomQueryResult::OnContactChanged(PoomContact*) { OnStoreChanged(); }

void PoomQueryResult::OnStoreChanged() {
    const std::uint32_t previous = m_LastStoreCount;
    m_LastStoreCount = GetStoreCount();
    // The unlimited count is compared: going from 20 to 21 contacts leaves GetCount at 15 but can
    // change which 15 are shown.
    if (m_LastStoreCount == previous) return;
    // Refreshed before the event, so that listeners read the new list.
    Refresh();
    CollectionReset.Invoke();
}

}  // namespace Parvel::services::contacts
