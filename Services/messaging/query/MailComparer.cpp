/*
 * Tests one mail field against a fixed value, either on a contents-table row or on a loaded
 * message. The constructors parse the field name and reject a field of the wrong type, so IsMatch
 * works only with fields that fit. IsMatch fetches the field's text or day and passes it through
 * Compare or CompareText to Holds, the single place where an operator is applied. A row can leave
 * a receiver condition at kUndecided; the message form of IsMatch then settles it, as it returns
 * only kMatches or kDoesNotMatch.
 */
#include "query/MailComparer.h"

#include "Exception.h"
#include "MachineStatus.h"
#include "store/MailMessage.h"

#include <string_view>

namespace Parvel::database {

namespace mapi = platform::mapi;

namespace {

// The operator table shared by both value types; `order` is candidate's order against the value (<0, 0, >0).
template <class T>
bool Holds(Operator op, const T& candidate, const T& value) {
    // The ordering operators need nothing but < from T: LTE is "value is not below candidate" and
    // GTE "candidate is not below value". With candidate 5 and value 5, LTE evaluates !(5 < 5) and
    // holds.
    switch (op) {
        case Operator::Equals: return candidate == value;
        case Operator::DoesNotEqual: return !(candidate == value);
        case Operator::LT: return candidate < value;
        case Operator::GT: return value < candidate;
        case Operator::LTE: return !(value < candidate);
        case Operator::GTE: return !(candidate < value);
        case Operator::Like: return false;
    }
    return false;
}

// Null stands both for a row too short to have the column and for a property returned as an error,
// so callers handle one case. The pointer leads into the row and must not outlive it.
const mapi::PropValue* Column(const mapi::Row& row, std::size_t column) {
    return column < row.size() && row[column].tag != mapi::kErrorTag ? &row[column] : nullptr;
}

// Rows are tested while a folder is read, so their texts are compared in place.
std::u16string_view TextColumn(const mapi::Row& row, std::size_t column) {
    const mapi::PropValue* value = Column(row, column);
    return value ? std::u16string_view(value->text) : std::u16string_view();
}

// MailMessage::GetRawAddress on a view.
std::u16string_view RawAddress(std::u16string_view text) {
    // The last bracket of each kind counts. In "Ann <a1>" open is 4 and close is 7, so substr(5,
    // 2) gives "a1"; text without a pair in that order comes back whole.
    const std::size_t open = text.rfind(u'<');
    const std::size_t close = text.rfind(u'>');
    if (open == std::u16string_view::npos || close == std::u16string_view::npos || close < open) return text;
    return text.substr(open + 1, close - open - 1);
}

bool IsTextField(MailField field) {
    return field == MailField::Sender || field == MailField::SenderAddress || field == MailField::Subject ||
           field == MailField::Receiver;
}

}  // namespace

// A FILETIME counts 100-nanosecond units from 1 January 1601, and the division drops the time of
// day: 1296000000000 is a day and a half, so it gives 1 and the date 2 January 1601.
boost::gregorian::date DayOfFileTime(std::uint64_t fileTime) {
    constexpr std::uint64_t kUnitsPerDay = 864000000000ull;
    return boost::gregorian::date(1601, 1, 1) + boost::gregorian::days(static_cast<long>(fileTime / kUnitsPerDay));
}

// The parameter has been moved from by the time field_ is initialised, so the parse reads
// fieldName_. That works because the class declares fieldName_ before field_; swapping the two
// members would parse an unset string.
template <>
MailComparer<Bstrlib::BString>::MailComparer(Bstrlib::BString field, Operator op, Bstrlib::BString value,
                                             const char* function, std::int32_t code)
    : fieldName_(std::move(field)), field_(ParseMailField(fieldName_)), op_(op), value_(std::move(value)) {
    if (!IsTextField(field_)) throw Exception(u"Attempted to compare a non-string field to a string", function, code);
}

template <>
MailComparer<boost::gregorian::date>::MailComparer(Bstrlib::BString field, Operator op, boost::gregorian::date value,
                                                   const char* function, std::int32_t code)
    : fieldName_(std::move(field)), field_(ParseMailField(fieldName_)), op_(op), value_(value) {
    if (field_ != MailField::DeliveryTime)
        throw Exception(u"Attempted to compare a non-time field to a time", function, code);
}

template <>
bool MailComparer<Bstrlib::BString>::CompareText(std::u16string_view candidate) const {
    return Holds(op_, candidate, Bstrlib::View(value_));
}

template <>
bool MailComparer<Bstrlib::BString>::Compare(const Bstrlib::BString& candidate) const {
    return CompareText(Bstrlib::View(candidate));
}

// Both sides are whole days, so Equals holds for a message delivered at whatever hour of that UTC
// day.
template <>
bool MailComparer<boost::gregorian::date>::Compare(const boost::gregorian::date& candidate) const {
    return Holds(op_, candidate.day_number(), value_.day_number());
}

template <>
int MailComparer<Bstrlib::BString>::IsMatch(const mapi::Row& row, bool isInbox) const {
    switch (field_) {
        case MailField::Sender: return CompareText(TextColumn(row, kSenderColumn)) ? kMatches : kDoesNotMatch;
        case MailField::SenderAddress: {
            // The views point into the row's own text, which stays untouched until the method
            // returns. Only an address with a quote costs a string copy, for its escaped form.
            const std::u16string_view address = TextColumn(row, kSenderAddressColumn);
            // The escaped form differs from the address only when it holds a quote.
            const bool escapedMatches =
                address.find(u'"') != std::u16string_view::npos &&
                Compare(MailMessage::EscapeQuotes(Bstrlib::BString(address.data(), static_cast<std::int32_t>(address.size()))));
            return CompareText(address) || escapedMatches || CompareText(RawAddress(address)) ? kMatches
                                                                                              : kDoesNotMatch;
        }
        case MailField::Subject: return CompareText(TextColumn(row, kSubjectColumn)) ? kMatches : kDoesNotMatch;
        case MailField::Receiver:
            // A row carries no receiver; only the device's own number decides an inbox row at once.
            return isInbox && value_.caselessEqual(Services::MachineStatus::GetPhoneNumber()) == 1 ? kMatches
                                                                                                  : kUndecided;
        default: return kDoesNotMatch;
    }
}

template <>
int MailComparer<Bstrlib::BString>::IsMatch(MailMessage& message) const {
    switch (field_) {
        case MailField::Sender: return Compare(message.GetSender()) ? kMatches : kDoesNotMatch;
        case MailField::SenderAddress: {
            const Bstrlib::BString address = message.GetSenderAddress();
            return Compare(address) || Compare(MailMessage::GetRawAddress(address)) ? kMatches : kDoesNotMatch;
        }
        // The Subject field is tested against GetBody, which is also the text MailDatabase::Insert
        // stores in the subject property.
        case MailField::Subject: return Compare(message.GetBody()) ? kMatches : kDoesNotMatch;
        case MailField::Receiver: return Compare(message.GetReceiver()) ? kMatches : kDoesNotMatch;
        default: return kDoesNotMatch;
    }
}

template <>
int MailComparer<boost::gregorian::date>::IsMatch(const mapi::Row& row, bool) const {
    // A row without a delivery time counts as time 0, the day 1 January 1601. The message form
    // below gives an unset time the same day, so both forms agree.
    const mapi::PropValue* time = Column(row, kDeliveryTimeColumn);
    return Compare(DayOfFileTime(time ? time->time : 0)) ? kMatches : kDoesNotMatch;
}

template <>
int MailComparer<boost::gregorian::date>::IsMatch(MailMessage& message) const {
    const platform::SYSTEMTIME received = message.GetTimeReceived();
    platform::FILETIME fileTime{0, 0};
    // An all-zero SYSTEMTIME has no valid month or day to convert, so it is recognised first and
    // fileTime keeps its zero.
    const bool set = received.wYear || received.wMonth || received.wDay || received.wHour || received.wMinute;
    if (set) platform::SystemTimeToFileTime(&received, &fileTime);
    return Compare(DayOfFileTime(platform::FileTimeToUInt64(fileTime))) ? kMatches : kDoesNotMatch;
}

template <class T>
boost::shared_ptr<IMailComparer> MailComparer<T>::Clone() const {
    // The copy constructor is private, so the copy is made with new inside the class, where
    // make_shared could not reach it. The field was checked when the original was built and needs
    // no second check.
    return boost::shared_ptr<IMailComparer>(new MailComparer(*this));
}

// These make the members defined here available to other source files. They must stay below the
// specialisations, since a member cannot be specialised once its class has been explicitly
// instantiated.
template class MailComparer<Bstrlib::BString>;
template class MailComparer<boost::gregorian::date>;

}  // namespace Parvel::database
