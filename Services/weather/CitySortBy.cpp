/*
 * Keeps the column that Select puts after ORDER BY. Both refusals throw before the assignment, so
 * an earlier column survives them.
 */
#include "CitySortBy.h"

#include <stdexcept>

namespace Parvel::Services {

using Bstrlib::BString;

void CitySortBy::SetSortColumn(const BString& column) {
    if (column.length() == 0) throw std::runtime_error("Invalid parameter");
    if (column == u"cityName") throw std::runtime_error("Don't sort by cityName, sort by id (due to localization).");
    m_Column = column;
}

}  // namespace Parvel::Services
