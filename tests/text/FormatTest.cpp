/*
 * Checks the printf-like Format for UTF-16 text, conversion by conversion. ROW runs the call while
 * a test's table is being built and stores the result beside the expected text; ExpectRows then
 * compares the finished rows. Floating output is checked differently, by running the same format
 * and value through snprintf and requiring equal text. Wrong arguments are part of the contract
 * too: they give a marker in the output.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

using platform::Format;

struct Case {
    const char* call;
    std::u16string got;
    std::u16string want;
};

// One row: the call as written, what it gave, what it must give.
#define ROW(want, ...) Case{#__VA_ARGS__, Format(__VA_ARGS__), want}

// Both sides are compared as UTF-8 so that a failure prints readable text. Nothing is lost by
// that, since a lone surrogate keeps its own three-byte form.
void ExpectRows(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        EXPECT_EQ(platform::Utf16ToUtf8(c->got), platform::Utf16ToUtf8(c->want)) << c->call;
    }
}

// Takes the row count from the array type, so a row added to a table is checked without a count to
// update.
template <std::size_t N>
void ExpectRows(const Case (&cases)[N]) {
    ExpectRows(cases, cases + N);
}

TEST(Format, IntegerConversionsFlagsWidthAndPrecision) {
    // A precision sets the least number of digits and switches the '0' flag off: 7 with %05.3d
    // gives 007 padded with two spaces. Precision 0 prints no digit at all for the value 0, except
    // that '#' with %o still forces one.
    const Case cases[] = {
        ROW(u"42", u"%d", 42),
        ROW(u"-42", u"%i", -42),
        ROW(u"-2147483648", u"%d", std::numeric_limits<std::int32_t>::min()),
        ROW(u"3000000000", u"%u", 3000000000u),
        ROW(u"ff FF 17", u"%x %X %o", 255, 255, 15),
        ROW(u"0xff 0XFF 017", u"%#x %#X %#o", 255, 255, 15),
        ROW(u"0 0 0", u"%#x %#o %#.0o", 0, 0, 0),
        ROW(u"05 123", u"%02d %02d", 5, 123),
        ROW(u"0000BEEF", u"%08X", 0xBEEF),
        ROW(u"   42|42   |", u"%5d|%-5d|", 42, 42),
        ROW(u"+5 -5  5", u"%+d %+d % d", 5, -5, 5),
        ROW(u"-0042", u"%05d", -42),
        ROW(u"0x00ff", u"%#06x", 255),
        ROW(u"007|  007|7    ", u"%.3d|%05.3d|%-05d", 7, 7, 7),
        ROW(u"[]", u"[%.0d]", 0),
        ROW(u"1 0 65", u"%d %d %d", true, false, u'A'),
        ROW(u"3:07", u"%d:%02d", 3, 7),
    };
    ExpectRows(cases);
}

TEST(Format, LengthModifiersCutToTheirWidthAsC) {
    // A value is cut to the low bits of the named width and then read with the conversion's sign.
    // 3000000000 - 2^32 = -1294967296 for %d; 70000 - 65536 = 4464 and 40000 - 65536 = -25536 for
    // %hd; 200 - 256 = -56 for %hhd; 5000000000 - 2^32 = 705032704 for %ld.
    const Case cases[] = {
        ROW(u"-1294967296", u"%d", 3000000000u),
        ROW(u"4294967295", u"%u", -1),
        ROW(u"-1", u"%d", -1LL),
        ROW(u"4464 -25536", u"%hd %hd", 70000, 40000),
        ROW(u"65535", u"%hu", -1),
        ROW(u"-56 44", u"%hhd %hhu", 200, 300),
        ROW(u"705032704", u"%ld", 5000000000LL),  // long is 32 bits wide, as on the device
        ROW(u"705032704", u"%I32d", 5000000000LL),
        ROW(u"5000000000", u"%lld", 5000000000LL),
        ROW(u"-9223372036854775808", u"%I64d", std::numeric_limits<std::int64_t>::min()),
        ROW(u"18446744073709551615", u"%I64u", std::numeric_limits<std::uint64_t>::max()),
        ROW(u"deadbeefcafe", u"%llx", 0xDEADBEEFCAFEULL),
        ROW(u"7 8 9 10", u"%zu %jd %td %Id", std::size_t{7}, 8LL, 9L, 10),
        ROW(u"4294967295", u"%lu", 4294967295u),
    };
    ExpectRows(cases);
}

TEST(Format, TextConversionsAreSixteenBitUnlessNarrow) {
    const std::u16string owned = u"owned";
    // Typed null pointers, because a bare nullptr has a type of its own and says nothing about
    // whether the text is wide or narrow.
    const char16_t* nullWide = nullptr;
    const char* nullNarrow = nullptr;
    // Narrow arguments are decoded through the code page: byte E9 gives é and 80 gives €, while 81
    // has no character and prints as U+FFFD.
    const Case cases[] = {
        ROW(u"Жук и ёж", u"%s и %ls", u"Жук", u"ёж"),
        ROW(u"\U0001F600!", u"%s!", u"\U0001F600"),
        ROW(u"café €", u"%hs %S", "caf\xE9", "\x80"),
        ROW(u"a\uFFFDb", u"%hs", "a\x81" "b"),
        ROW(u"owned", u"%s", owned),
        ROW(u"   ab|ab   |", u"%5s|%-5s|", u"ab", u"ab"),
        ROW(u"Жу|ab", u"%.2s|%.2hs", u"Жука", "abc"),
        ROW(std::u16string(1, u'\xD83D'), u"%.1s", u"\U0001F600"),  // precision counts 16-bit units
        ROW(u"(null) (null) (null)", u"%s %s %hs", nullptr, nullWide, nullNarrow),
        ROW(u"Ж A é x Ж", u"%c %c %hc %C %lc", u'Ж', 65, '\xE9', 'x', u'Ж'),
        ROW(u"  x", u"%3c", u'x'),
        ROW(std::u16string(u"a\0b", 3), u"a%cb", 0),
        ROW(u"Song - Artist\n", u"%s - %s\n", u"Song", u"Artist"),
    };
    ExpectRows(cases);
}

TEST(Format, StarTakesWidthAndPrecisionFromIntArguments) {
    // The star's value comes before the value to print. A negative width means left-aligned: -4
    // with 7 gives the digit and three spaces, the same as the '-' flag with 4.
    const Case cases[] = {
        ROW(u"   42", u"%*d", 5, 42),
        ROW(u"7   |", u"%*d|", -4, 7),
        ROW(u"7   |", u"%-*d|", 4, 7),
        ROW(u"3.14", u"%.*f", 2, 3.14159),
        ROW(u"abc", u"%.*s", 3u, u"abcdef"),
        ROW(u"5", u"%.*d", -1, 5),  // a negative precision counts as none
        ROW(u"  0.5", u"%*.*f", 5, 1, 0.5),
    };
    ExpectRows(cases);
}

TEST(Format, PointersPrintAsUpperCaseHexOfPointerWidth) {
    // Two hex digits for each byte of a pointer, so 16 zeros where pointers have 8 bytes. The
    // first row drops four of them to make room for 12AB.
    const std::u16string zeros(sizeof(void*) * 2, u'0');
    const Case cases[] = {
        ROW(zeros.substr(4) + u"12AB", u"%p", reinterpret_cast<const void*>(0x12AB)),
        ROW(zeros, u"%p", nullptr),
    };
    ExpectRows(cases);
}

TEST(Format, WrongOrMissingArgumentsPrintAMarker) {
    // The marker names the conversion letter, and the text around it still prints. There is no
    // conversion between kinds: an integer does not satisfy %f, nor a double %d. In the last row
    // the star takes 2 and no value is left for %f.
    const Case cases[] = {
        ROW(u"<?d>", u"%d", u"text"),
        ROW(u"<?d>", u"%d", 1.5),
        ROW(u"<?f>", u"%f", 1),
        ROW(u"<?s>", u"%s", 42),
        ROW(u"<?s>", u"%s", "narrow"),
        ROW(u"<?s>", u"%hs", u"wide"),
        ROW(u"<?c>", u"%c", u"x"),
        ROW(u"<?p>", u"%p", 5),
        ROW(u"<?d>", u"%d"),
        ROW(u"1 <?d> <?s>", u"%d %d %s", 1),
        ROW(u"<?d> b", u"%d %s", u"a", u"b"),      // the wrong argument is used up, the next one is not
        ROW(u"<?d>|5", u"%*d|%d", u"x", 5),        // a bad '*' ends the directive before its value
        ROW(u"<?f>", u"%.*f", 2),
    };
    ExpectRows(cases);
}

TEST(Format, LiteralTextPercentAndIncompleteDirectives) {
    const Case cases[] = {
        ROW(u"plain", u"plain"),
        ROW(u"100%", u"%d%%", 100),
        ROW(u"%", u"%"),
        ROW(u"abc%-5", u"abc%-5"),
        ROW(u"%y|%n", u"%y|%n", 1),  // no conversion: printed as written, nothing written through %n
        ROW(u"Жук", u"Жук"),
    };
    ExpectRows(cases);
    // A null format is accepted and gives a fixed text.
    EXPECT_EQ(platform::FormatV(nullptr, nullptr, 0), u"<NULL>");
    // Long results must come out whole: a width of 300 and a text of 5000 units plus one are
    // checked by length only.
    EXPECT_EQ(Format(u"%300d", 1).size(), 300u);
    EXPECT_EQ(Format(u"%s%s", std::u16string(5000, u'x'), u"!").size(), 5001u);
}

// Widens byte by byte, which is right for ASCII only; the formats passed to it are ASCII.
std::u16string Widen(const char* narrow) { return std::u16string(narrow, narrow + std::strlen(narrow)); }

// Floating output must be what C's printf prints in the "C" locale, digit for digit.
TEST(Format, FloatingMatchesThePrintfOfC) {
    // The trailing '|' in some formats makes the padding of left-aligned output visible.
    const char* formats[] = {"%f",     "%.2f",  "%10.3f", "%-10.1f|", "%+f",   "% f",   "%010.2f", "%#.0f",
                             "%.0f",   "%e",    "%.3e",   "%E",       "%#.0e", "%+.1e", "%-12.4e|", "%g",
                             "%G",     "%.3g",  "%#g",    "%#.3g",    "%.0g",  "%10g",  "%020.10g", "%.15g",
                             "%.17g",  "%.30f", "%#.1g",  "%08f",     "%-+8.2f|"};
    // Chosen for their edges: 0.5 and 2.5 are exact ties for %.0f, -0.0 must keep its sign,
    // 9.9999996 carries into a new digit with %f, 5e-324 is the smallest subnormal and DBL_MAX the
    // longest integer part.
    const double values[] = {0.0,       -0.0,     1.0,        -1.5,     0.5,       2.5,          3.14159265358979,
                             123456789, 1e-5,     0.0001,     1e21,     1e300,     5e-324,       DBL_MAX,
                             100000,    0.000123456, 9.9999996, 1e-300,  -7.25e-10,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const char* format : formats) {
        for (const double value : values) {
            // Large enough for the longest output here: DBL_MAX with %.30f takes 309 digits, the
            // point and 30 decimals, 340 characters and the terminator.
            char expected[512];
            std::snprintf(expected, sizeof expected, format, value);
            // Comparing text rather than numbers lets NaN and negative zero be checked like the
            // other values.
            EXPECT_EQ(platform::Utf16ToUtf8(Format(Widen(format).c_str(), value)), expected)
                << format << " of " << value;
        }
    }
}

TEST(Format, FloatingModifiersAndFloatArguments) {
    // A float argument is accepted where a double is, and the case of the conversion letter also
    // decides between INF and inf.
    const Case cases[] = {
        ROW(u"1.500000 1.500000", u"%lf %Lf", 1.5, 1.5),
        ROW(u"0.25", u"%.2f", 0.25f),
        ROW(u"1.#", u"%#.0f#", 1.0),
        ROW(u"INF -INF NAN", u"%E %G %G", HUGE_VAL, -HUGE_VAL, std::nan("")),
        ROW(u"   inf", u"%06f", HUGE_VAL),  // '0' never pads infinity
        // Rounding carries into a new digit: %g then switches to scientific notation, and '#' keeps the
        // zeros (glibc's own printf drops them here, against the C rule).
        ROW(u"1e+06 1.00000e+06 1000000", u"%g %#g %.0f", 999999.5, 999999.5, 999999.5),
    };
    ExpectRows(cases);
}

}  // namespace
