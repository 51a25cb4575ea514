#pragma once
// MailComparer<T>: a field of a message compared with a value of type T (text or date). Only fields of that
// type are accepted; the field is checked when the comparer is made.

#include "Bstrlib/BString.h"
#include "DatabaseTypes.h"
#include "query/IMailComparer.h"
#include "query/MailFields.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <string_view>

namespace Parvel::database {

template <class T>
class MailComparer final : public IMailComparer {
public:
    // Throws Parvel::Exception when the field is not one of T's fields (function `function`, code `code`).
    MailComparer(Bstrlib::BString field, Operator op, T value, const char* function, std::int32_t code);

    // Whether candidate (the message's value) op value holds.
    bool Compare(const T& candidate) const;
    // The text form without a copy (T = BString only).
    bool CompareText(std::u16string_view candidate) const;

    int IsMatch(MailMessage& message) const override;
    int IsMatch(const platform::mapi::Row& row, bool isInbox) const override;
    boost::shared_ptr<IMailComparer> Clone() const override;

    const Bstrlib::BString& GetField() const { return fieldName_; }
    Operator GetOperator() const { return op_; }
    const T& GetValue() const { return value_; }

private:
    MailComparer(const MailComparer&) = default;

    Bstrlib::BString fieldName_;
    MailField field_;
    Operator op_;
    T value_;
};

using MailTextComparer = MailComparer<Bstrlib::BString>;
using MailDateComparer = MailComparer<boost::gregorian::date>;

// The day (UTC) of a FILETIME.
boost::gregorian::date DayOfFileTime(std::uint64_t fileTime);

}  // namespace Parvel::database
