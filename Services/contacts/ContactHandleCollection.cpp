#include "ContactHandleCollection.h"

#include "Exception.h"

namespace Parvel::services::contacts {

ContactHandleCollection::ContactHandleCollection(ondrel::ICollection<PoomContact>* contacts) : m_Contacts(contacts) {
    m_Contacts->ItemsAdded.Connect(this, &ContactHandleCollection::OnItemsAdded);
    m_Contacts->ItemsRemoved.Connect(this, &ContactHandleCollection::OnItemsRemoved);
    m_Contacts->ItemsReplaced.Connect(this, &ContactHandleCollection::OnItemsReplaced);
    m_Contacts->ItemsMoved.Connect(this, &ContactHandleCollection::OnItemsMoved);
    m_Contacts->CollectionReset.Connect(this, &ContactHandleCollection::OnCollectionReset);
    Forget();
}

ContactHandleCollection::~ContactHandleCollection() {
    m_Contacts->ItemsAdded.Disconnect(this, &ContactHandleCollection::OnItemsAdded);
    m_Contacts->ItemsRemoved.Disconnect(this, &ContactHandleCollection::OnItemsRemoved);
    m_Contacts->ItemsReplaced.Disconnect(this, &ContactHandleCollection::OnItemsReplaced);
    m_Contacts->ItemsMoved.Disconnect(this, &ContactHandleCollection::OnItemsMoved);
    m_Contacts->CollectionReset.Disconnect(this, &ContactHandleCollection::OnCollectionReset);
}

PoomContactPtr* ContactHandleCollection::GetItem(std::uint32_t index) {
    const std::uint32_t count = m_Contacts->GetCount();
    if (index >= count) return nullptr;
    // A count that changed without an event yet: size the handles to it. Otherwise the handles stay where they
    // are, so a record read earlier in the same pass stays valid.
    if (m_Handles.size() != count) Forget();
    PoomContactPtr& handle = m_Handles[index];
    if (handle == nullptr) {
        try {
            handle = m_Contacts->GetItem(index);
        } catch (const Parvel::Exception&) {
            // Read while a list lays out its items, outside any script call: the item is left out.
            return nullptr;
        }
    }
    return handle != nullptr ? &handle : nullptr;
}

void ContactHandleCollection::Forget() { m_Handles.assign(m_Contacts->GetCount(), nullptr); }

void ContactHandleCollection::OnItemsAdded(std::uint32_t index, std::uint32_t count) {
    Forget();
    ItemsAdded.Invoke(index, count);
}

void ContactHandleCollection::OnItemsRemoved(std::uint32_t index, std::uint32_t count) {
    Forget();
    ItemsRemoved.Invoke(index, count);
}

void ContactHandleCollection::OnItemsReplaced(std::uint32_t index, std::uint32_t count) {
    Forget();
    ItemsReplaced.Invoke(index, count);
}

void ContactHandleCollection::OnItemsMoved(std::uint32_t from, std::uint32_t to, std::uint32_t count) {
    Forget();
    ItemsMoved.Invoke(from, to, count);
}

void ContactHandleCollection::OnCollectionReset() {
    Forget();
    CollectionReset.Invoke();
}

}  // namespace Parvel::services::contacts
