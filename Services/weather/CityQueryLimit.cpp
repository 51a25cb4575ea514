/*
 * Stores a query's row limit as text; an empty one throws before the stored value changes.
 */
#include "CityQueryLimit.h"

#include <stdexcept>

namespace Parvel::Services {

using Bstrlib::BString;

void CityQueryLimit::SetLimit(const BString& limit) {
    if (limit.length() == 0) throw std::runtime_error("Invalid parameter");
    m_Limit = limit;
}

}  // namespace Parvel::Services
