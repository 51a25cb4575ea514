#pragma once
// ContactPropertyID: the fixed vocabulary of contact properties; NumProperties also stands for "no property".

#include "ContactPropertyList.h"

namespace Parvel::services::contacts {

#define PARVEL_CONTACT_PROPERTY_ENUMERATOR(kind, id, name, storeId, accessor) id,
enum ContactPropertyID { PARVEL_CONTACT_PROPERTIES(PARVEL_CONTACT_PROPERTY_ENUMERATOR) NumProperties };
#undef PARVEL_CONTACT_PROPERTY_ENUMERATOR

static_assert(NumProperties == 70, "the contact property vocabulary has 70 entries");

}  // namespace Parvel::services::contacts
