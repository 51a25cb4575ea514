/*
 * Compacts the list in place, keeping the order of the entries that stay; the null test comes
 * first because HasValue needs an object.
 */
#include "ContactPropertyCollection.h"

#include <algorithm>

namespace Parvel::services::contacts {

void* ContactProperty::s_pvSwigType = nullptr;

void ContactPropertyCollection::ClearEmptyProperties() {
    m_Properties.erase(
        std::remove_if(m_Properties.begin(), m_Properties.end(),
                       [](const ContactProperty* property) { return property != nullptr && !property->HasValue(); }),
        m_Properties.end());
}

}  // namespace Parvel::services::contacts
