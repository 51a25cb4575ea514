/*
 * Converts both ways between the contact store's records and the variant a contact property holds.
 * Reading picks the variant's type from the store id, while writing picks the record from the type
 * the variant holds. Dates travel as day counts from 1 January 1601, so reading loses the time of
 * day, and a day before 1900 comes back changed after a write.
 */
#include "PropertyValues.h"

namespace Parvel::services::contacts {

namespace pim = platform::pim;
using boost::gregorian::date;

namespace {

constexpr std::uint64_t kFileTimeUnitsPerDay = 864000000000ull;

const date& FileTimeEpoch() {
    static const date epoch(1601, 1, 1);
    return epoch;
}

PropertyValue DateOfFileTime(std::uint64_t fileTime) {
    // The division drops the time of day: 1296000000000, a day and a half, gives 1 and so 2
    // January 1601.
    const std::int64_t days = static_cast<std::int64_t>(fileTime / kFileTimeUnitsPerDay);
    // Compared before the date is built, because a Boost date ends at 31 December 9999 and adding
    // days beyond it would throw.
    static const std::int64_t lastDay = (date(9999, 12, 31) - FileTimeEpoch()).days();
    if (days > lastDay) return Empty{};
    return FileTimeEpoch() + boost::gregorian::days(days);
}

// The store keeps no day before 1900: such a day moves to the same day of 1900, and 29 February, which 1900
// lacks, to 28 February (writing 29 February 1900 would fail and lose every other value of the write).
date WritableDay(const date& day) {
    if (day.year() >= 1900) return day;
    const int dayOfMonth = day.month() == 2 && day.day() == 29 ? 28 : static_cast<int>(day.day());
    return date(1900, day.month(), dayOfMonth);
}

}  // namespace

// The day must not lie before 1601, as a negative count would wrap in the unsigned cast;
// ToStoreValue passes only days from 1900 on.
std::uint64_t FileTimeOfDate(const date& day) {
    return static_cast<std::uint64_t>((day - FileTimeEpoch()).days()) * kFileTimeUnitsPerDay;
}

PropertyValue FromStoreValue(const pim::PropValue& value, std::uint32_t storeId) {
    // Tested before the type, so a number the item lacks does not read as 0 or false.
    if ((value.flags & pim::kPropertyNotFound) != 0) return Empty{};
    switch (pim::TypeOf(storeId)) {
        case pim::kTypeText:
            return value.text.has_value()
                       ? Bstrlib::BString(value.text->data(), static_cast<std::int32_t>(value.text->size()))
                       : Bstrlib::BString();
        case pim::kTypeFileTime: return DateOfFileTime(value.fileTime);
        case pim::kTypeUnsigned: return value.number;
        case pim::kTypeBool: return value.number != 0;
        case pim::kTypeOid: return static_cast<std::int32_t>(value.number);
        default: return Empty{};
    }
}

std::optional<pim::PropValue> ToStoreValue(const PropertyValue& value, std::uint32_t storeId) {
    struct Visitor : boost::static_visitor<std::optional<pim::PropValue>> {
        std::uint32_t id;
        std::optional<pim::PropValue> operator()(const Empty&) const { return std::nullopt; }
        std::optional<pim::PropValue> operator()(std::uint32_t number) const {
            return pim::PropValue::Number(id, number);
        }
        std::optional<pim::PropValue> operator()(std::int32_t number) const {
            // The cast keeps the bits: -1 is written as 4294967295, the reverse of the signed cast
            // in FromStoreValue.
            return pim::PropValue::Number(id, static_cast<std::uint32_t>(number));
        }
        std::optional<pim::PropValue> operator()(const date& day) const {
            // A special date has no year for WritableDay to compare, so it must leave first.
            if (day.is_special()) return std::nullopt;
            return pim::PropValue::FileTime(id, FileTimeOfDate(WritableDay(day)));
        }
        std::optional<pim::PropValue> operator()(const Bstrlib::BString& text) const {
            return pim::PropValue::Text(id, std::u16string(text.data(), static_cast<std::size_t>(text.length())));
        }
        std::optional<pim::PropValue> operator()(const ByteArray&) const { return std::nullopt; }
        std::optional<pim::PropValue> operator()(bool flag) const { return pim::PropValue::Bool(id, flag); }
    };
    Visitor visitor;
    visitor.id = storeId;
    return boost::apply_visitor(visitor, value);
}

}  // namespace Parvel::services::contacts
