/*
 * Builds the UTF-16 pieces that callers join into call lines: numbers are printed as ASCII first
 * and then widened character by character, and a null text becomes the bare word null.
 */
#include "CallLog.h"

#include <cstdio>

namespace platform::devices {
namespace {

std::u16string Widen(const char* text) {
    std::u16string wide;
    for (const char* p = text; *p != 0; ++p) wide.push_back(static_cast<char16_t>(*p));
    return wide;
}

}  // namespace

std::u16string Decimal(std::uint64_t value) {
    // The longest results, 20 decimal digits or 0x with 16 hex digits, fit with their terminator.
    char digits[24];
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(value));
    return Widen(digits);
}

std::u16string Hex(std::uint64_t value) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "0x%llX", static_cast<unsigned long long>(value));
    return Widen(digits);
}

std::u16string TextOrNull(const char16_t* text) { return text != nullptr ? u"\"" + std::u16string(text) + u"\"" : u"null"; }

}  // namespace platform::devices
