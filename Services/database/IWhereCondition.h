#pragma once
// IWhereCondition: a filter a script builds before Select; each service renders or interprets it in its own
// query language. What a second SetCondition does to the first is the service's; Join combines.

#include "Bstrlib/BString.h"
#include "DatabaseTypes.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Parvel::database {

class IWhereCondition {
public:
    virtual void SetCondition(const Bstrlib::BString& field, Operator op, bool value) = 0;
    virtual void SetCondition(const Bstrlib::BString& field, Operator op, std::int32_t value) = 0;
    virtual void SetCondition(const Bstrlib::BString& field, Operator op, const boost::gregorian::date& value) = 0;
    virtual void SetCondition(const Bstrlib::BString& field, Operator op, const Bstrlib::BString& value) = 0;
    // Combines the condition built so far with other.
    virtual void Join(BooleanOperator op, boost::shared_ptr<IWhereCondition> other) = 0;
    virtual ~IWhereCondition() = default;
};

}  // namespace Parvel::database
