#pragma once
// The contact property table: for each ContactPropertyID the store's property id and name. Filled before the
// contacts database exists; the database writes the ids of the two named properties into it at start-up.

#include "Bstrlib/BString.h"
#include "ContactPropertyID.h"

#include <array>
#include <cstdint>

namespace Parvel::services::contacts {

struct ContactPropertyEntry {
    std::uint32_t storeId;
    Bstrlib::BString name;
};

using ContactPropertyTable = std::array<ContactPropertyEntry, NumProperties>;

// The process's table (UI thread).
ContactPropertyTable& GetContactPropertyTable();

// The store's id of the property; 0 (which matches nothing in the store) for NumProperties, "no property", and for
// any value outside the vocabulary.
inline std::uint32_t StoreIdOf(ContactPropertyID id) {
    return id >= 0 && id < NumProperties ? GetContactPropertyTable()[id].storeId : 0;
}

// The entry whose store id that is; NumProperties when none (a store id 0 matches nothing).
ContactPropertyID FindByStoreId(std::uint32_t storeId);

}  // namespace Parvel::services::contacts
