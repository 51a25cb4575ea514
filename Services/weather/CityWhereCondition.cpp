#include "CityWhereCondition.h"

#include <stdexcept>
#include <utility>

namespace Parvel::Services {

using Bstrlib::BString;

namespace {

// The fixed English texts these objects throw, as plain std::exception-derived errors.
[[noreturn]] void Fail(const char* message) { throw std::runtime_error(message); }

}  // namespace

void CityWhereCondition::SetCondition(const BString&, database::Operator, bool) {
    Fail("Invalid condition value type");
}

void CityWhereCondition::SetCondition(const BString& column, database::Operator op, std::int32_t value) {
    BString text;
    text.format(u"%i", value);
    SetCondition(column, op, text);
}

void CityWhereCondition::SetCondition(const BString&, database::Operator, const boost::gregorian::date&) {
    Fail("Invalid condition value type");
}

void CityWhereCondition::SetCondition(const BString& column, database::Operator op, const BString& value) {
    if (column.length() == 0 || value.length() == 0) Fail("Precondition failure.");
    m_Column = column;
    m_Operator = op;
    m_Value = value;
}

void CityWhereCondition::And(boost::shared_ptr<CityWhereCondition> next) {
    m_Or.reset();
    m_And = std::move(next);
}

void CityWhereCondition::Or(boost::shared_ptr<CityWhereCondition> next) {
    m_And.reset();
    m_Or = std::move(next);
}

void CitySortBy::SetSortColumn(const BString& column) {
    if (column.length() == 0) Fail("Invalid parameter");
    if (column == u"cityName") Fail("Don't sort by cityName, sort by id (due to localization).");
    m_Column = column;
}

void CityQueryLimit::SetLimit(const BString& limit) {
    if (limit.length() == 0) Fail("Invalid parameter");
    m_Limit = limit;
}

}  // namespace Parvel::Services
