/*
 * Turns one integer, double or pointer into the sign, prefix, zero count and digits of a
 * printf-style field, leaving the padding to width to the caller. Integers are masked to the
 * requested bit width and split into sign and magnitude; floating values are split likewise, and
 * finite magnitudes go through Finite, which hands g and G to General. Numeric digits come from
 * std::to_chars, so the process locale does not affect them. No state is kept between calls.
 */
#include "FormatNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform::format {
namespace {

bool IsSignedConversion(char conversion) { return conversion == 'd' || conversion == 'i'; }

std::string SignOf(const NumberLayout& layout, bool negative) {
    if (negative) return "-";
    if (layout.plus) return "+";
    if (layout.space) return " ";
    return {};
}

// ASCII only: the C library's toupper would follow the process locale.
void ToAsciiUpper(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

std::string ToChars(std::uint64_t value, int base, bool upper) {
    // Enough for 64 bits even in base 2; to_chars writes no terminator, so the string is built
    // from the end pointer.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, base).ptr;
    std::string digits(buffer, end);
    if (upper) ToAsciiUpper(digits);
    return digits;
}

// The shortest buffer that always suffices: 309 integer digits of the largest double, the point, the
// precision's digits and an exponent.
std::string ToChars(double magnitude, std::chars_format form, int precision) {
    std::string buffer(static_cast<std::size_t>(precision) + 330, '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, form, precision);
    buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
    return buffer;
}

int ExponentOf(const std::string& scientific) {
    // atoi takes the sign and leading zeros of the exponent: "1.5e-05" gives -5.
    return std::atoi(scientific.c_str() + scientific.find('e') + 1);
}

// Drops trailing zeros of the fraction, and the point when no fraction is left (%g without '#').
void StripFraction(std::string& number) {
    const std::size_t point = number.find('.');
    if (point == std::string::npos) return;
    // Without an 'e', find returns npos, the largest size_t, so min yields the end of the text.
    const std::size_t exponent = std::min(number.find('e'), number.size());
    std::size_t end = exponent;
    while (end > point + 1 && number[end - 1] == '0') --end;
    if (end == point + 1) end = point;
    // Only the zeros before the exponent go: "1.500e+10" becomes "1.5e+10".
    number.erase(end, exponent - end);
}

// C's %g: precision P (0 counts as 1) and X the exponent that %e with P - 1 gives; fixed notation with
// P - 1 - X digits when P > X >= -4, otherwise scientific with P - 1.
std::string General(double magnitude, int precision, bool alternate) {
    const int p = precision == 0 ? 1 : precision;
    std::string number = ToChars(magnitude, std::chars_format::scientific, p - 1);
    // Read from the rounded text, since rounding can raise the exponent: 9.99 with P = 2 gives
    // "1.0e+01", so X is 1 and fixed notation with 0 digits yields "10".
    const int x = ExponentOf(number);
    if (p > x && x >= -4) number = ToChars(magnitude, std::chars_format::fixed, p - 1 - x);
    if (!alternate) {
        StripFraction(number);
    } else if (number.find('.') == std::string::npos) {
        number.insert(std::min(number.find('e'), number.size()), ".");
    }
    return number;
}

std::string Finite(const NumberLayout& layout, double magnitude) {
    const int precision = layout.precision < 0 ? 6 : layout.precision;
    switch (layout.conversion) {
    case 'f': {
        std::string number = ToChars(magnitude, std::chars_format::fixed, precision);
        if (layout.alternate && precision == 0) number += '.';
        return number;
    }
    case 'e':
    case 'E': {
        std::string number = ToChars(magnitude, std::chars_format::scientific, precision);
        // At precision 0 a single digit precedes the exponent, so index 1 turns "5e+00" into
        // "5.e+00".
        if (layout.alternate && precision == 0) number.insert(1, ".");
        return number;
    }
    default:
        return General(magnitude, precision, layout.alternate);
    }
}

}  // namespace

NumberPieces FormatInteger(const NumberLayout& layout, std::uint64_t bits) {
    // Shifting a 64-bit value by 64 is undefined, so full width gets its own mask.
    const std::uint64_t mask = layout.bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << layout.bits) - 1;
    bits &= mask;
    NumberPieces pieces;
    std::uint64_t magnitude = bits;
    if (IsSignedConversion(layout.conversion)) {
        const bool negative = layout.bits < 64 ? (bits >> (layout.bits - 1)) != 0 : (bits >> 63) != 0;
        // Two's complement: the magnitude of a negative n-bit value is 2^n - bits.
        if (negative) magnitude = (~bits + 1) & mask;
        pieces.sign = SignOf(layout, negative);
    }
    const int base = layout.conversion == 'o' ? 8 : (layout.conversion == 'x' || layout.conversion == 'X') ? 16 : 10;
    // Zero with an explicit precision of 0 produces no digits at all, as in C.
    if (layout.precision != 0 || magnitude != 0) pieces.digits = ToChars(magnitude, base, layout.conversion == 'X');
    if (layout.precision > 0 && static_cast<std::size_t>(layout.precision) > pieces.digits.size()) {
        pieces.zeros = static_cast<std::size_t>(layout.precision) - pieces.digits.size();
    }
    if (layout.alternate && base == 16 && magnitude != 0) pieces.prefix = layout.conversion == 'X' ? "0X" : "0x";
    // The octal prefix is added only when no leading zero exists yet: 8 gives "0" + "10", but with
    // precision 3 the padding already makes "010". Zero at precision 0 still prints "0".
    if (layout.alternate && base == 8 && pieces.zeros == 0 && (pieces.digits.empty() || pieces.digits[0] != '0')) {
        pieces.prefix = "0";
    }
    // An explicit precision disables the '0' flag for integers.
    pieces.zeroPadding = layout.precision < 0;
    return pieces;
}

NumberPieces FormatFloating(const NumberLayout& layout, double value) {
    NumberPieces pieces;
    // signbit also sees the sign of -0.0, which a comparison with zero would miss.
    pieces.sign = SignOf(layout, std::signbit(value));
    const bool upper = layout.conversion == 'E' || layout.conversion == 'G';
    const double magnitude = std::fabs(value);
    if (std::isinf(magnitude) || std::isnan(magnitude)) {
        pieces.digits = std::isinf(magnitude) ? "inf" : "nan";
        pieces.zeroPadding = false;
    } else {
        pieces.digits = Finite(layout, magnitude);
    }
    if (upper) ToAsciiUpper(pieces.digits);
    return pieces;
}

NumberPieces FormatPointer(const void* pointer) {
    NumberPieces pieces;
    pieces.digits = ToChars(reinterpret_cast<std::uintptr_t>(pointer), 16, true);
    // Cannot wrap, as an address has at most two hex digits per byte; null gives one "0" digit and
    // zeros for the rest.
    pieces.zeros = sizeof(void*) * 2 - pieces.digits.size();
    return pieces;
}

}  // namespace platform::format
