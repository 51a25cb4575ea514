/*
 * Holds one comparer and a list of joined conditions, and evaluates them on a row or on a message.
 * Both IsMatch forms hand Evaluate a small function that calls the matching IsMatch on a comparer
 * or on a joined condition, so the join logic exists once. A joined condition evaluates its own
 * joins first and so acts like a bracketed group.
 */
#include "query/MailWhereCondition.h"

#include "Exception.h"
#include "query/MailComparer.h"

#include <boost/make_shared.hpp>

namespace Parvel::database {

namespace {
constexpr const char* kSetCondition = "Parvel::database::MailWhereCondition::SetCondition";
constexpr const char* kJoin = "Parvel::database::MailWhereCondition::Join";
}  // namespace

void MailWhereCondition::SetCondition(const Bstrlib::BString&, Operator, bool) {
    throw Exception(u"There are no bool properties on Mail Messages", kSetCondition, 229);
}

void MailWhereCondition::SetCondition(const Bstrlib::BString&, Operator, std::int32_t) {
    throw Exception(u"There are no int properties on Mail Messages", kSetCondition, 224);
}

void MailWhereCondition::SetCondition(const Bstrlib::BString& field, Operator op,
                                      const boost::gregorian::date& value) {
    // The comparer's constructor throws before reset runs, so a rejected field leaves the previous
    // comparer in place.
    comparer_.reset(new MailDateComparer(field, op, value, kSetCondition, 165));
}

void MailWhereCondition::SetCondition(const Bstrlib::BString& field, Operator op, const Bstrlib::BString& value) {
    comparer_.reset(new MailTextComparer(field, op, value, kSetCondition, 115));
}

void MailWhereCondition::Join(BooleanOperator op, boost::shared_ptr<IWhereCondition> other) {
    if (op != BooleanOperator::And && op != BooleanOperator::Or)
        throw Exception(u"Unexcpected boolean operator", kJoin, 278);
    // The cast also gives null for a null pointer, so joining nothing throws as well.
    auto condition = boost::dynamic_pointer_cast<MailWhereCondition>(other);
    if (!condition) throw Exception(u"Only mail conditions can be joined to a mail condition", kJoin, 0);
    joins_.emplace_back(op, std::move(condition));
}

template <class Subject>
int MailWhereCondition::Evaluate(Subject&& test) const {
    // Without a comparer everything matches, and the joins are not looked at.
    if (!comparer_) return kMatches;
    int result = test(*comparer_);
    for (const auto& [op, condition] : joins_) {
        // The first join that cannot change the outcome ends the evaluation; an undecided row ends it too.
        if (op == BooleanOperator::And && result != kMatches) return result;
        if (op == BooleanOperator::Or && result != kDoesNotMatch) return result;
        // The new result can simply replace the old one: And gets here only after a match and Or
        // only after a mismatch, so the right-hand side alone decides.
        result = test(*condition);
    }
    return result;
}

int MailWhereCondition::IsMatch(const platform::mapi::Row& row, bool isInbox) const {
    return Evaluate([&](const auto& part) { return part.IsMatch(row, isInbox); });
}

int MailWhereCondition::IsMatch(MailMessage& message) const {
    return Evaluate([&](const auto& part) { return part.IsMatch(message); });
}

boost::shared_ptr<MailWhereCondition> MailWhereCondition::Clone() const {
    auto copy = boost::make_shared<MailWhereCondition>();
    if (comparer_) copy->comparer_ = comparer_->Clone();
    copy->IncludeSentItems = IncludeSentItems;
    for (const auto& [op, condition] : joins_) copy->joins_.emplace_back(op, condition->Clone());
    return copy;
}

}  // namespace Parvel::database
