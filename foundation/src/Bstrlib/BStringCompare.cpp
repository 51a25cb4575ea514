// BString: comparisons. None of them changes or creates a record.

#include "Bstrlib/BString.h"

#include "Search.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>

namespace Bstrlib {
namespace {

// The result when one string is a prefix of the other: the lowered next unit of the longer one, or 256
// when that unit is 0 (so a NUL still ranks the longer string higher).
std::int32_t LoweredOrMarker(char16_t unit) {
    const char16_t lowered = platform::ToLower(unit);
    return lowered != 0 ? lowered : 256;
}

}  // namespace

bool BString::operator==(const BString& other) const noexcept {
    // The same record, or none on both sides, needs no look at the units.
    if (record_ == other.record_) return true;
    const std::int32_t count = length();
    if (count != other.length()) return false;
    // An empty record equals a missing one. NULs are compared like other units.
    return count == 0 || std::memcmp(data(), other.data(), static_cast<std::size_t>(count) * sizeof(char16_t)) == 0;
}

bool BString::operator==(const char16_t* text) const {
    if (text == nullptr) {
        platform::OutputDebugString(u"BString::Failure in compare (== NULL)\n");
        platform::OutputDebugString(u"BString::Failure in compare (==)\n");
        return false;
    }
    const char16_t* units = data();
    const std::int32_t count = length();
    for (std::int32_t i = 0; i < count; ++i) {
        // The test for 0 keeps the loop from reading past the end of a shorter text. It also makes
        // a string with a NUL inside unequal to any zero-terminated text.
        if (text[i] == 0 || text[i] != units[i]) return false;
    }
    // All units matched, so the text must end here too: "ab" against "abc" finds 'c' and is
    // unequal.
    return text[count] == 0;
}

bool BString::operator<(const BString& other) const { return Compare(other) < 0; }

bool BString::operator<=(const BString& other) const { return Compare(other) <= 0; }

// Orders by the numeric value of the first differing units, then by length. A NUL at the same
// place in both ends the comparison as equal, so "a\0b" and "a\0c" give 0 here while operator==
// tells them apart.
std::int32_t BString::Compare(const BString& other) const noexcept {
    const char16_t* left = data();
    const char16_t* right = other.data();
    const std::int32_t common = std::min(length(), other.length());
    for (std::int32_t i = 0; i < common; ++i) {
        if (left[i] != right[i]) return std::int32_t{left[i]} - std::int32_t{right[i]};
        if (left[i] == 0) return 0;
    }
    if (length() == other.length()) return 0;
    return length() > other.length() ? 1 : -1;
}

// Only units that differ are lowered. Unlike Compare, it goes on past a NUL common to both.
std::int32_t BString::caselessCompare(const BString& other) const noexcept {
    const char16_t* left = data();
    const char16_t* right = other.data();
    const std::int32_t common = std::min(length(), other.length());
    for (std::int32_t i = 0; i < common; ++i) {
        if (left[i] == right[i]) continue;
        const std::int32_t difference = std::int32_t{platform::ToLower(left[i])} - platform::ToLower(right[i]);
        if (difference != 0) return difference;
    }
    // "abc" against "AB" agrees on 2 units and returns the lowered 'c', 99; with the sides swapped
    // the result is -99.
    if (length() > common) return LoweredOrMarker(left[common]);
    if (other.length() > common) return -LoweredOrMarker(right[common]);
    return 0;
}

std::int32_t BString::caselessCmp(const BString& other) const noexcept { return caselessCompare(other); }

// Returns 1 for equal and 0 for different, the reverse of caselessCmp, where 0 means equal. The
// length test comes first because std::equal reads as many units from the right side as from the
// left.
std::int32_t BString::caselessEqual(const BString& other) const noexcept {
    if (record_ == other.record_) return 1;
    if (length() != other.length()) return 0;
    const char16_t* left = data();
    const char16_t* right = other.data();
    return std::equal(left, left + length(), right, CaselessEqualUnits) ? 1 : 0;
}

}  // namespace Bstrlib
