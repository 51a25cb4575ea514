#pragma once
// Helpers for the string tests: readable printing and unit-exact views of BString values.

#include "Bstrlib/BString.h"

#include "platform/Text.h"

#include <ostream>
#include <string>

namespace Bstrlib {

// Lets GoogleTest print strings in failure messages.
inline void PrintTo(const BString& text, std::ostream* out) {
    *out << '"' << platform::Utf16ToUtf8({text.data(), static_cast<std::size_t>(text.length())}) << '"';
}

}  // namespace Bstrlib

namespace stringtest {

// All length units of a string, NULs included.
inline std::u16string Units(const Bstrlib::BString& text) {
    return {text.data(), static_cast<std::size_t>(text.length())};
}

// The string as UTF-8, for readable comparisons.
inline std::string Utf8(const Bstrlib::BString& text) { return platform::Utf16ToUtf8(Units(text)); }

// A string holding exactly the given units (NULs included).
inline Bstrlib::BString Make(const std::u16string& units) {
    return Bstrlib::BString(units.data(), static_cast<std::int32_t>(units.size()));
}

}  // namespace stringtest
