#pragma once
// PoomSortBy: the contacts service's sort order, a store property name and a direction.

#include "ISortBy.h"

namespace Parvel::services::contacts {

class PoomSortBy : public database::ISortBy {
public:
    virtual ~PoomSortBy() = default;

    void SORTBY(const Bstrlib::BString& field, database::SortDirection direction) override {
        m_Field = field;
        m_Direction = direction;
    }

    const Bstrlib::BString& GetField() const { return m_Field; }
    database::SortDirection GetDirection() const { return m_Direction; }

private:
    Bstrlib::BString m_Field;
    database::SortDirection m_Direction = database::SortDirection::Ascending;
};

}  // namespace Parvel::services::contacts
