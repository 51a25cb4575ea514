#pragma once
// MailWhereCondition: the mail store's condition, evaluated by the program itself: first on a contents-table
// row, then on the loaded message when the row cannot decide. Joins are read strictly from left to right.
// Fields and join operators are checked when set, so a bad condition fails under the script's own call.

#include "IWhereCondition.h"
#include "query/IMailComparer.h"

#include <utility>
#include <vector>

namespace Parvel::database {

class MailWhereCondition final : public IWhereCondition {
public:
    // The bool and int forms throw: messages have no such fields.
    void SetCondition(const Bstrlib::BString& field, Operator op, bool value) override;
    void SetCondition(const Bstrlib::BString& field, Operator op, std::int32_t value) override;
    // Throws Parvel::Exception for a field that is not a date ("DeliveryTime").
    void SetCondition(const Bstrlib::BString& field, Operator op, const boost::gregorian::date& value) override;
    // Throws Parvel::Exception for a field that is not text ("Sender", "SenderAddress", "Subject", "Receiver").
    void SetCondition(const Bstrlib::BString& field, Operator op, const Bstrlib::BString& value) override;
    // Throws Parvel::Exception for an operator other than And and Or, or a condition of another service.
    void Join(BooleanOperator op, boost::shared_ptr<IWhereCondition> other) override;

    // 0 matches, 1 does not, 2 cannot be decided from the row.
    int IsMatch(const platform::mapi::Row& row, bool isInbox) const;
    // 0 matches, 1 does not.
    int IsMatch(MailMessage& message) const;

    // A deep copy: the comparer and every joined condition are copied.
    boost::shared_ptr<MailWhereCondition> Clone() const;

    // Whether the store's Select also reads the Sent Items folder.
    bool IncludeSentItems = false;

private:
    template <class Subject>
    int Evaluate(Subject&& test) const;

    std::vector<std::pair<BooleanOperator, boost::shared_ptr<MailWhereCondition>>> joins_;
    boost::shared_ptr<IMailComparer> comparer_;
};

}  // namespace Parvel::database
