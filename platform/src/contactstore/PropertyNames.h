#pragma once
// The store's own contact property names, as restrictions and sorts name them.

#include "platform/ContactStore.h"

#include <string_view>

namespace platform::contact_store {

// The built-in property of that name (compared without case), 0 when none.
pim::CEPROPID BuiltInPropertyId(std::u16string_view name);

// The phone-number properties the number look-up compares, in the order it tries them.
const std::vector<pim::CEPROPID>& PhoneNumberProperties();

}  // namespace platform::contact_store
