#pragma once
// A counted list of properties that a caller owns and keeps alive while it hands the list to GetProps or
// SetProps; the collection only holds the pointers (null entries included) and fires no change events.

#include "ContactProperty.h"
#include "ondrel/lists/ICollection.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace Parvel::services::contacts {

class ContactPropertyCollection : public ondrel::ICollection<ContactProperty> {
public:
    static boost::intrusive_ptr<ContactPropertyCollection> CreateInstance() { return new ContactPropertyCollection; }

    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(m_Properties.size()); }
    ContactProperty* GetItem(std::uint32_t index) override {
        return index < m_Properties.size() ? m_Properties[index] : nullptr;
    }

    void AddProperty(ContactProperty* property) { m_Properties.push_back(property); }
    // Drops the entries without a value (not deleting them); null entries stay.
    void ClearEmptyProperties();
    const std::vector<ContactProperty*>& GetProperties() const { return m_Properties; }

private:
    std::vector<ContactProperty*> m_Properties;
};

}  // namespace Parvel::services::contacts
