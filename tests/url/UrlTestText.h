#pragma once
// BString to std::u16string, so that gtest compares and prints the text.

#include "Bstrlib/BString.h"

#include <string>

inline std::u16string S(const Bstrlib::BString& text) {
    return std::u16string(text.data(), static_cast<std::size_t>(text.length()));
}
