#pragma once
// CityQueryLimit: the row limit of a city query, as text.

#include "Bstrlib/BString.h"

namespace Parvel::Services {

class CityQueryLimit {
public:
    // "Invalid parameter" when empty.
    void SetLimit(const Bstrlib::BString& limit);
    const Bstrlib::BString& GetLimit() const { return m_Limit; }

private:
    Bstrlib::BString m_Limit;
};

}  // namespace Parvel::Services
