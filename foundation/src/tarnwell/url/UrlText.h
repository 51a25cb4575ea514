#pragma once
// Small text helpers shared by the URL sources: separators, scheme prefixes, tails.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <string_view>

namespace tarnwell::urltext {

// Backslash and slash both separate path elements.
inline bool IsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

// Position of the first separator at or after from, or -1.
std::int32_t FirstSeparator(const Bstrlib::BString& text, std::int32_t from = 0);
// Position of the last separator before end, or -1.
std::int32_t LastSeparator(const Bstrlib::BString& text, std::int32_t end);
// Position of the first '?', or the length when there is none.
std::int32_t ParametersStart(const Bstrlib::BString& text);
// Whether text begins with prefix, ignoring case.
bool StartsWithCaseless(const Bstrlib::BString& text, std::u16string_view prefix);
// The position just after a leading "scheme://" (a "://" before any separator or '?'), or 0 when the text
// does not begin with a scheme. A "://" further on (inside parameters, say) is no scheme.
std::int32_t SchemeEnd(const Bstrlib::BString& text);
// The units from pos to the end.
Bstrlib::BString Tail(const Bstrlib::BString& text, std::int32_t pos);

}  // namespace tarnwell::urltext
