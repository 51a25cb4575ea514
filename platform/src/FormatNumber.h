#pragma once
// Number conversions of the formatter: the pieces of one integer, floating or pointer field, before the
// field is padded to its width.

#include <cstdint>
#include <string>

namespace platform::format {

// The parsed parts of one conversion that the number conversions need.
struct NumberLayout {
    char conversion = 'd';
    bool plus = false;       // '+'
    bool space = false;      // ' '
    bool alternate = false;  // '#'
    int precision = -1;      // -1: none given
    int bits = 32;           // integer width selected by the length modifier
};

// sign + prefix + zeros + digits, in that order; zero padding to the width goes between prefix and digits.
struct NumberPieces {
    std::string sign;
    std::string prefix;
    std::size_t zeros = 0;
    std::string digits;
    bool zeroPadding = true;  // whether the '0' flag may pad this field
};

// d i u x X o: the argument's bits are cut to layout.bits and read as signed (d, i) or unsigned.
NumberPieces FormatInteger(const NumberLayout& layout, std::uint64_t bits);
// f e E g G, the same digits as C's printf gives in the "C" locale.
NumberPieces FormatFloating(const NumberLayout& layout, double value);
// p: the address in upper-case hexadecimal, zero-filled to the width of a pointer.
NumberPieces FormatPointer(const void* pointer);

}  // namespace platform::format
