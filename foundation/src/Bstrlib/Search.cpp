/*
 * Exact searches use the string view's own find and rfind, while the caseless one runs std::search
 * with CaselessEqualUnits comparing unit by unit. Each turns the library's not-found result into
 * -1.
 */
#include "Search.h"

#include "platform/Text.h"

#include <algorithm>

namespace Bstrlib {

bool CaselessEqualUnits(char16_t a, char16_t b) {
    // Identical units are settled without lowering either.
    return a == b || platform::ToLower(a) == platform::ToLower(b);
}

std::int32_t FindExact(std::u16string_view text, std::u16string_view needle, std::int32_t pos) {
    const std::size_t found = text.find(needle, static_cast<std::size_t>(pos));
    return found == std::u16string_view::npos ? -1 : static_cast<std::int32_t>(found);
}

std::int32_t FindCaseless(std::u16string_view text, std::u16string_view needle, std::int32_t pos) {
    const auto begin = text.begin() + pos;
    const auto found = std::search(begin, text.end(), needle.begin(), needle.end(), CaselessEqualUnits);
    // Counted from the start of text, not from pos, so results fit the other searches.
    return found == text.end() ? -1 : static_cast<std::int32_t>(found - text.begin());
}

std::int32_t FindExactReverse(std::u16string_view text, std::u16string_view needle, std::int32_t pos) {
    const std::size_t found = text.rfind(needle, static_cast<std::size_t>(pos));
    return found == std::u16string_view::npos ? -1 : static_cast<std::int32_t>(found);
}

}  // namespace Bstrlib
