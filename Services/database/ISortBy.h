#pragma once
// ISortBy: a sort order, a field name followed by a direction, which the databases read directly.

#include "Bstrlib/BString.h"
#include "DatabaseTypes.h"

namespace Parvel::database {

class ISortBy {
public:
    virtual void SORTBY(const Bstrlib::BString& field, SortDirection direction) = 0;

protected:
    ~ISortBy() = default;
};

}  // namespace Parvel::database
