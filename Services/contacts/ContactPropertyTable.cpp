/*
 * Builds the property table on first use by expanding the property list in enumerator order, so
 * that an entry's index is its ContactPropertyID, and searches it by store id.
 */
#include "ContactPropertyTable.h"

namespace Parvel::services::contacts {

ContactPropertyTable& GetContactPropertyTable() {
#define PARVEL_CONTACT_PROPERTY_ENTRY(kind, id, name, storeId, accessor) \
    ContactPropertyEntry{storeId, Bstrlib::BString(name)},
    static ContactPropertyTable table{{PARVEL_CONTACT_PROPERTIES(PARVEL_CONTACT_PROPERTY_ENTRY)}};
#undef PARVEL_CONTACT_PROPERTY_ENTRY
    return table;
}

ContactPropertyID FindByStoreId(std::uint32_t storeId) {
    // Named properties hold 0 until start-up fills them in; without this test a search for 0 would
    // then find DefaultContactMethodID.
    if (storeId == 0) return NumProperties;
    const ContactPropertyTable& table = GetContactPropertyTable();
    for (int id = 0; id < NumProperties; ++id) {
        if (table[static_cast<std::size_t>(id)].storeId == storeId) return static_cast<ContactPropertyID>(id);
    }
    return NumProperties;
}

}  // namespace Parvel::services::contacts
