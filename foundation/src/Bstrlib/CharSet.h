#pragma once
// Character sets for trimming and set searches: membership of each of the 65,536 code units.

#include <bitset>
#include <cstdint>
#include <string_view>

namespace Bstrlib {

class CharSet {
public:
    // The units of set (which must not be empty) are members.
    explicit CharSet(std::u16string_view set);
    bool contains(char16_t unit) const { return members_[unit]; }

private:
    std::bitset<65536> members_;
};

// First position at or after pos whose unit is (member true) or is not (member false) in set; -1 when none,
// when pos lies outside 0...length-1, or when set is empty. A one-unit set is compared directly.
std::int32_t FindInSet(std::u16string_view text, std::int32_t pos, std::u16string_view set, bool member);
// Last position at or before pos with the same rule, scanning down.
std::int32_t ReverseFindInSet(std::u16string_view text, std::int32_t pos, std::u16string_view set, bool member);

}  // namespace Bstrlib
