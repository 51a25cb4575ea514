#pragma once
// Store ids of the properties the contacts store's own tests write directly, as the store knows them.

#include "platform/ContactStore.h"

namespace store_ids {

inline constexpr platform::pim::CEPROPID kFileAs = 0x0080001F;
inline constexpr platform::pim::CEPROPID kFirstName = 0x0082001F;
inline constexpr platform::pim::CEPROPID kMobile = 0x0096001F;
inline constexpr platform::pim::CEPROPID kBirthday = 0x00F00040;

}  // namespace store_ids
