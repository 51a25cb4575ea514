#pragma once
// CityWhereCondition: one "column operator value" test of a city query, chained to a successor by AND or OR
// (at most one of them). The chain is written left to right, so SQL's precedence applies (AND before OR).

#include "Bstrlib/BString.h"
#include "DatabaseTypes.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Parvel::Services {

class CityWhereCondition {
public:
    virtual ~CityWhereCondition() = default;

    // Only text values are stored: bool and date throw "Invalid condition value type"; an int is its
    // decimal text; an empty column or value throws "Precondition failure.".
    virtual void SetCondition(const Bstrlib::BString& column, database::Operator op, bool value);
    virtual void SetCondition(const Bstrlib::BString& column, database::Operator op, std::int32_t value);
    virtual void SetCondition(const Bstrlib::BString& column, database::Operator op,
                              const boost::gregorian::date& value);
    virtual void SetCondition(const Bstrlib::BString& column, database::Operator op, const Bstrlib::BString& value);
    // Each replaces whichever successor was set before.
    virtual void And(boost::shared_ptr<CityWhereCondition> next);
    virtual void Or(boost::shared_ptr<CityWhereCondition> next);

    const Bstrlib::BString& GetColumn() const { return m_Column; }
    database::Operator GetOperator() const { return m_Operator; }
    const Bstrlib::BString& GetValue() const { return m_Value; }
    const CityWhereCondition* GetAnd() const { return m_And.get(); }
    const CityWhereCondition* GetOr() const { return m_Or.get(); }

private:
    Bstrlib::BString m_Column;
    database::Operator m_Operator = database::Operator::Equals;
    Bstrlib::BString m_Value;
    boost::shared_ptr<CityWhereCondition> m_And;
    boost::shared_ptr<CityWhereCondition> m_Or;
};

}  // namespace Parvel::Services
