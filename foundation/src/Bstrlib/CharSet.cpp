/*
 * Finds the nearest position, forward or backward, whose unit is in a set or outside it. Both
 * searches answer -1 for an empty set or a start outside the text, then hand WithMembership a
 * lambda that runs the scan. WithMembership picks the test once per search, so the loops never
 * branch on the kind of set.
 */
#include "CharSet.h"

namespace Bstrlib {
namespace {

template <class IsMatch>
std::int32_t ScanForward(std::u16string_view text, std::int32_t pos, IsMatch isMatch) {
    for (std::size_t i = static_cast<std::size_t>(pos); i < text.size(); ++i) {
        if (isMatch(text[i])) return static_cast<std::int32_t>(i);
    }
    return -1;
}

template <class IsMatch>
std::int32_t ScanBackward(std::u16string_view text, std::int32_t pos, IsMatch isMatch) {
    // The index is signed so that it can step below 0 and end the loop.
    for (std::int32_t i = pos; i >= 0; --i) {
        if (isMatch(text[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

bool InRange(std::u16string_view text, std::int32_t pos) {
    return pos >= 0 && static_cast<std::size_t>(pos) < text.size();
}

// Runs scan with the cheapest membership test for set.
template <class Scan>
std::int32_t WithMembership(std::u16string_view set, bool member, Scan scan) {
    if (set.size() == 1) {
        const char16_t only = set[0];
        // Comparing with member turns the test round when units outside the set are wanted.
        return scan([only, member](char16_t unit) { return (unit == only) == member; });
    }
    // The scan finishes before this returns, so the test may hold members by reference.
    const CharSet members(set);
    return scan([&members, member](char16_t unit) { return members.contains(unit) == member; });
}

}  // namespace

CharSet::CharSet(std::u16string_view set) {
    for (const char16_t unit : set) members_.set(unit);
}

std::int32_t FindInSet(std::u16string_view text, std::int32_t pos, std::u16string_view set, bool member) {
    if (set.empty() || !InRange(text, pos)) return -1;
    return WithMembership(set, member, [&](auto isMatch) { return ScanForward(text, pos, isMatch); });
}

std::int32_t ReverseFindInSet(std::u16string_view text, std::int32_t pos, std::u16string_view set, bool member) {
    if (set.empty() || !InRange(text, pos)) return -1;
    return WithMembership(set, member, [&](auto isMatch) { return ScanBackward(text, pos, isMatch); });
}

}  // namespace Bstrlib
