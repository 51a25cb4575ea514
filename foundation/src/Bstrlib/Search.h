#pragma once
// Text searches over a string's units; every result is the leftmost (or, reversed, the rightmost)
// occurrence, -1 when there is none.

#include <cstdint>
#include <string_view>

namespace Bstrlib {

// Equal, or equal after lowering both.
bool CaselessEqualUnits(char16_t a, char16_t b);

// First occurrence of needle (not empty) at or after pos (0 <= pos <= size).
std::int32_t FindExact(std::u16string_view text, std::u16string_view needle, std::int32_t pos);
std::int32_t FindCaseless(std::u16string_view text, std::u16string_view needle, std::int32_t pos);
// Last occurrence of needle (not empty) starting at or before pos (pos >= 0).
std::int32_t FindExactReverse(std::u16string_view text, std::u16string_view needle, std::int32_t pos);

}  // namespace Bstrlib
