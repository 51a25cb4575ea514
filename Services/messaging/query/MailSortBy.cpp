/*
 * Decides which of two messages comes first by one field. SORTBY parses the field name once,
 * IsBeforeAscending compares the two values, and IsBefore turns the answer round for a descending
 * order.
 */
#include "query/MailSortBy.h"

#include "store/MailMessage.h"

#include <boost/make_shared.hpp>

#include <string_view>

namespace Parvel::database {

namespace {

// Compares UTF-16 code units, so case matters here: "Z" comes before "a".
bool TextBefore(const Bstrlib::BString& a, const Bstrlib::BString& b) {
    return Bstrlib::View(a) < Bstrlib::View(b);
}

bool HasTime(const platform::SYSTEMTIME& time) {
    return time.wYear || time.wMonth || time.wDay || time.wHour || time.wMinute;
}

// Turns the separate calendar fields into one number that a single < can order.
std::int64_t TimeValue(const platform::SYSTEMTIME& time) {
    platform::FILETIME fileTime{0, 0};
    platform::SystemTimeToFileTime(&time, &fileTime);
    return static_cast<std::int64_t>(platform::FileTimeToUInt64(fileTime));
}

}  // namespace

void MailSortBy::SORTBY(const Bstrlib::BString& field, SortDirection direction) {
    field_ = field;
    parsedField_ = ParseMailField(field_);
    direction_ = direction;
}

boost::shared_ptr<MailSortBy> MailSortBy::Clone() const { return boost::make_shared<MailSortBy>(*this); }

bool MailSortBy::IsBefore(MailMessage& a, MailMessage& b) const {
    const bool before = IsBeforeAscending(a, b);
    return direction_ == SortDirection::Descending ? !before : before;
}

bool MailSortBy::IsBeforeAscending(MailMessage& a, MailMessage& b) const {
    switch (parsedField_) {
        case MailField::Sender: return TextBefore(a.GetSender(), b.GetSender());
        case MailField::Receiver: return TextBefore(a.GetReceiver(), b.GetReceiver());
        case MailField::Subject: return TextBefore(a.GetBody(), b.GetBody());
        case MailField::DeliveryTime: {
            const platform::SYSTEMTIME left = a.GetTimeReceived();
            const platform::SYSTEMTIME right = b.GetTimeReceived();
            // A message with a time goes before one without. If only b has a time the answer is
            // false, and it is false too when neither has one.
            if (HasTime(left) && HasTime(right)) return TimeValue(left) < TimeValue(right);
            return HasTime(left);
        }
        case MailField::Size:
            a.LoadProperties(false);
            b.LoadProperties(false);
            return a.GetSize() < b.GetSize();
        default: return true;
    }
}

}  // namespace Parvel::database
