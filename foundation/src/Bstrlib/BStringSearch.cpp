// BString: searches for text, units and character sets. None of them changes or creates a record.

#include "Bstrlib/BString.h"

#include "CharSet.h"
#include "Search.h"

#include <string_view>

namespace Bstrlib {
namespace {

// A view must not be built from a null pointer, so a null set becomes an empty one.
std::u16string_view SetView(const char16_t* set) { return set != nullptr ? std::u16string_view(set) : std::u16string_view(); }

}  // namespace

std::int32_t BString::find(const char16_t* text) const { return find(text, 0); }

std::int32_t BString::find(const char16_t* text, std::int32_t pos) const {
    // A position equal to the length is allowed: an empty text is found there, as at any other
    // valid position.
    if (text == nullptr || pos < 0 || pos > length()) return -1;
    const std::u16string_view needle(text);
    if (needle.empty()) return pos;
    return FindExact(View(*this), needle, pos);
}

std::int32_t BString::find(char16_t unit, std::int32_t pos) const {
    // Here a position equal to the length fails, as there is no unit to match.
    if (pos < 0 || pos >= length()) return -1;
    const std::size_t found = View(*this).find(unit, static_cast<std::size_t>(pos));
    return found == std::u16string_view::npos ? -1 : static_cast<std::int32_t>(found);
}

std::int32_t BString::findcaseless(const char16_t* text) const {
    if (text == nullptr) return -1;
    const std::u16string_view needle(text);
    // Empty text matches at the start, even in an empty string, while null text is never found.
    if (needle.empty()) return 0;
    return FindCaseless(View(*this), needle, 0);
}

std::int32_t BString::reversefind(const char16_t* text, std::int32_t pos) const {
    if (text == nullptr || pos < 0 || pos > length()) return -1;
    const std::u16string_view needle(text);
    // As in the forward search, an empty text is found at the given position itself.
    if (needle.empty()) return pos;
    return FindExactReverse(View(*this), needle, pos);
}

std::int32_t BString::findchr(const char16_t* set, std::int32_t pos) const {
    return FindInSet(View(*this), pos, SetView(set), true);
}

std::int32_t BString::reversefindchr(const char16_t* set, std::int32_t pos) const {
    // The position just past the end stands for the last unit, so callers can pass the length to
    // search the whole text. In an empty string this makes it -1.
    if (pos == length()) --pos;
    return ReverseFindInSet(View(*this), pos, SetView(set), true);
}

}  // namespace Bstrlib
