#pragma once
// ContactHandleCollection: a contacts collection as counted references to its contacts, so that list generators,
// which copy the records they show, can show contacts (a contact is not copyable; a counted reference is). It
// follows the contacts collection and relays its changes as they come; each handle is taken from the contacts on
// first use. UI thread only.

#include "PoomContact.h"
#include "ondrel/lists/ICollection.h"

#include <cstdint>
#include <vector>

namespace Parvel::services::contacts {

class ContactHandleCollection final : public ondrel::ICollection<PoomContactPtr> {
public:
    // Follows `contacts` (not null) and holds a reference of it.
    explicit ContactHandleCollection(ondrel::ICollection<PoomContact>* contacts);
    ~ContactHandleCollection() override;

    std::uint32_t GetCount() override { return m_Contacts->GetCount(); }
    // The reference of the contact at the index; null out of range and when the store refuses the contact (a
    // list then shows no item for it).
    PoomContactPtr* GetItem(std::uint32_t index) override;

    ondrel::ICollection<PoomContact>* GetContacts() const { return m_Contacts.get(); }

private:
    // Each drops the handles taken so far (the next reads take them again from the contacts as they are now),
    // then relays the change.
    void OnItemsAdded(std::uint32_t index, std::uint32_t count);
    void OnItemsRemoved(std::uint32_t index, std::uint32_t count);
    void OnItemsReplaced(std::uint32_t index, std::uint32_t count);
    void OnItemsMoved(std::uint32_t from, std::uint32_t to, std::uint32_t count);
    void OnCollectionReset();
    void Forget();

    ondrel::CollectionPtr<PoomContact> m_Contacts;
    std::vector<PoomContactPtr> m_Handles;
};

}  // namespace Parvel::services::contacts
