#pragma once
// CitySortBy: the column a city query is ordered by (ascending).

#include "Bstrlib/BString.h"

namespace Parvel::Services {

class CitySortBy {
public:
    virtual ~CitySortBy() = default;
    // "Invalid parameter" when empty. "cityName" is refused: it sorts by code unit and would disagree with the
    // lists sorted in the locale's order.
    virtual void SetSortColumn(const Bstrlib::BString& column);
    const Bstrlib::BString& GetSortColumn() const { return m_Column; }

private:
    Bstrlib::BString m_Column;
};

}  // namespace Parvel::Services
