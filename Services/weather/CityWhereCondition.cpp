/*
 * Holds one test and the link to the next, which Select follows to write its WHERE clause. The
 * text overload does the checking and storing; the int overload ends there too.
 */
#include "CityWhereCondition.h"

#include <stdexcept>
#include <utility>

namespace Parvel::Services {

using Bstrlib::BString;

void CityWhereCondition::SetCondition(const BString&, database::Operator, bool) {
    throw std::runtime_error("Invalid condition value type");
}

void CityWhereCondition::SetCondition(const BString& column, database::Operator op, std::int32_t value) {
    BString text;
    text.format(u"%i", value);
    // The number 42 arrives as the text 42, so only the column can still fail the check.
    SetCondition(column, op, text);
}

void CityWhereCondition::SetCondition(const BString&, database::Operator, const boost::gregorian::date&) {
    throw std::runtime_error("Invalid condition value type");
}

void CityWhereCondition::SetCondition(const BString& column, database::Operator op, const BString& value) {
    if (column.length() == 0 || value.length() == 0) throw std::runtime_error("Precondition failure.");
    m_Column = column;
    m_Operator = op;
    m_Value = value;
}

void CityWhereCondition::And(boost::shared_ptr<CityWhereCondition> next) {
    // Clearing the other link keeps at most one set; Select looks at And first and would never
    // reach an Or beside it.
    m_Or.reset();
    m_And = std::move(next);
}

void CityWhereCondition::Or(boost::shared_ptr<CityWhereCondition> next) {
    m_And.reset();
    m_Or = std::move(next);
}

}  // namespace Parvel::Services
