#pragma once
// Conversions between the store's values and a contact property's value.

#include "ContactProperty.h"
#include "platform/ContactStore.h"

#include <optional>

namespace Parvel::services::contacts {

// The value of a store value read for that store id: Empty when the item lacks it or the type is unknown; a
// null text is the empty text; a time is its calendar day.
PropertyValue FromStoreValue(const platform::pim::PropValue& value, std::uint32_t storeId);

// The store value to write for that store id; none for a value that cannot be written (Empty, a special date).
// Days before 1900 are written as the same day of 1900, and 29 February as 28 February when 1900 lacks it.
std::optional<platform::pim::PropValue> ToStoreValue(const PropertyValue& value, std::uint32_t storeId);

std::uint64_t FileTimeOfDate(const boost::gregorian::date& date);

}  // namespace Parvel::services::contacts
