#pragma once
// CallLogWhereCondition: which calls a Select takes, by direction. Its one field is "Filter" (any case), set
// with Equals to one of the filter values; every other condition and Join throw Parvel::Exception and leave
// the filter as it was.

#include "IWhereCondition.h"

#include <cstdint>

namespace Parvel::database {

class CallLogWhereCondition : public IWhereCondition {
public:
    enum Filter { All = 0, Missed = 1, Incoming = 2, Outgoing = 3 };

    void SetCondition(const Bstrlib::BString& field, Operator op, bool value) override;
    // Stores the value as the filter without a range check; values outside the four select nothing.
    void SetCondition(const Bstrlib::BString& field, Operator op, std::int32_t value) override;
    void SetCondition(const Bstrlib::BString& field, Operator op, const boost::gregorian::date& value) override;
    void SetCondition(const Bstrlib::BString& field, Operator op, const Bstrlib::BString& value) override;
    void Join(BooleanOperator op, boost::shared_ptr<IWhereCondition> other) override;

    std::int32_t GetFilter() const { return m_Filter; }

    static void* s_pvSwigType;

private:
    std::int32_t m_Filter = All;
};

}  // namespace Parvel::database
