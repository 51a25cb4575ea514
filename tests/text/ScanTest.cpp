/*
 * Checks the scanf-like Scan for UTF-16 text. Its result is the number of fields assigned, 0 when
 * the text or the target doesn't fit the format, and -1 when the input ends before a first
 * conversion completes. Each target carries its type, and text targets also a capacity, so a
 * mismatch stops the scan instead of writing through the wrong pointer. Fields filled before the
 * stop keep their values, and several tests reuse variables to show which ones were written.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

using platform::Scan;

std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

template <class T>
struct NumberCase {
    const char16_t* input;
    const char16_t* format;
    int result;
    // Ignored in rows whose result is 0 or -1.
    T value;  // expected when one field is assigned
};

// Scans one number per case; a target that gets no field keeps its earlier value.
template <class T>
void ExpectNumbers(std::initializer_list<NumberCase<T>> cases) {
    for (const auto& c : cases) {
        // 77 is expected by no row, so a write by a failed scan shows up.
        const T untouched = T(77);
        T value = untouched;
        const int result = Scan(c.input, c.format, &value);
        const std::string where = Utf8(c.format) + " on \"" + Utf8(c.input) + "\"";
        EXPECT_EQ(result, c.result) << where;
        EXPECT_EQ(value, result == 1 ? c.value : untouched) << where;
    }
}

constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();

TEST(Scan, SignedDecimalSkipsLeadingSpaceAndIgnoresTrailingText) {
    // Numbers out of range are clamped, not wrapped: 99999999999 gives the 32-bit maximum. Text
    // that is no number gives 0, but empty or blank input gives -1.
    ExpectNumbers<std::int32_t>({
        {u"42", u"%d", 1, 42},
        {u" \t\n42abc", u"%d", 1, 42},
        {u"-17", u"%d", 1, -17},
        {u"+5", u"%d", 1, 5},
        {u"12.5", u"%d", 1, 12},
        {u"2147483647", u"%d", 1, kInt32Max},
        {u"-2147483648", u"%d", 1, kInt32Min},
        {u"99999999999", u"%d", 1, kInt32Max},
        {u"-99999999999999999999999", u"%d", 1, kInt32Min},
        {u"\u3000" u"7", u"%d", 1, 7},  // any Unicode space separator is white space
        {u"abc", u"%d", 0, 0},
        {u"- 5", u"%d", 0, 0},
        {u"+", u"%d", 0, 0},
        {u"", u"%d", -1, 0},
        {u"   ", u"%d", -1, 0},
        {u"\uFF15", u"%d", 0, 0},  // only ASCII digits are digits
    });
}

TEST(Scan, UnsignedRefusesAMinusSign) {
    // 4294967296 is one above the 32-bit maximum and is clamped to it. With %u and %x the sign
    // itself is refused, even for -0.
    ExpectNumbers<std::uint32_t>({
        {u"4294967295", u"%u", 1, 4294967295u},
        {u"4294967296", u"%u", 1, 4294967295u},
        {u" +7", u"%u", 1, 7u},
        {u"-1", u"%u", 0, 0u},
        {u"-0", u"%u", 0, 0u},
        {u"-1", u"%x", 0, 0u},
        {u"5", u"%d", 1, 5u},   // either signedness of the right size is filled ...
        {u"-5", u"%d", 1, 0u},  // ... saturated to the target's range
    });
}

TEST(Scan, LongFillsThirtyTwoAndSixtyFourBitTargets) {
    // The size of the target decides the range here: %ld fills a 64-bit long, and in the second
    // table a 32-bit integer. These rows need a host whose long has 64 bits.
    ExpectNumbers<long>({
        {u"3000000000", u"%ld", 1, 3000000000L},
        {u"9223372036854775807", u"%ld", 1, std::numeric_limits<long>::max()},
        {u"99999999999999999999", u"%ld", 1, std::numeric_limits<long>::max()},
        {u"-99999999999999999999", u"%ld", 1, std::numeric_limits<long>::min()},
        {u"-9223372036854775808", u"%lld", 1, std::numeric_limits<long>::min()},
        {u"12", u"%I64d", 1, 12L},
        {u"12", u"%d", 0, 0L},  // a plain %d needs a 32-bit target
    });
    ExpectNumbers<std::int32_t>({
        {u"3000000000", u"%ld", 1, kInt32Max},
        {u"-3000000000", u"%ld", 1, kInt32Min},
    });
}

TEST(Scan, BasesWidthsAndShortTargets) {
    // A number ends at the first digit outside its base, so 019 in octal is 1. A width counts the
    // sign as well: -12345 with %3d reads "-12". With %i the prefix picks the base: 0x10 is 16 and
    // 010 is 8.
    ExpectNumbers<std::int32_t>({
        {u"ff", u"%x", 1, 255},
        {u"0x1F", u"%x", 1, 31},
        {u"0XfF", u"%X", 1, 255},
        {u"0xg", u"%x", 1, 0},  // "0x" without a hex digit: the number is 0
        {u"017", u"%o", 1, 15},
        {u"019", u"%o", 1, 1},
        {u"0x10", u"%i", 1, 16},
        {u"010", u"%i", 1, 8},
        {u"-10", u"%i", 1, -10},
        {u"12345", u"%3d", 1, 123},
        {u"-12345", u"%3d", 1, -12},
        {u"ffffffffff", u"%x", 1, kInt32Max},
    });
    // A 16-bit target needs the 'h' modifier; with a plain %d nothing is assigned.
    ExpectNumbers<std::int16_t>({
        {u"-40000", u"%hd", 1, std::numeric_limits<std::int16_t>::min()},
        {u"1234", u"%hd", 1, 1234},
        {u"1234", u"%d", 0, 0},
    });
    ExpectNumbers<std::uint16_t>({{u"70000", u"%hu", 1, 65535}});
}

TEST(Scan, ListsOfNumbersAndLiteralText) {
    int a = 0, b = 0, c = 0, d = 0;
    // A space in the format matches any amount of white space, including none, so "10,20" fits a
    // format with a space after the comma.
    EXPECT_EQ(Scan(u"10,20", u"%d, %d", &a, &b), 2);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);
    EXPECT_EQ(Scan(u"1,\t2,   3, 4", u"%d, %d, %d, %d", &a, &b, &c, &d), 4);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(Scan(u"7 ,8", u"%d, %d", &a, &b), 1);  // the comma must follow the number directly
    EXPECT_EQ(a, 7);
    // Still the 2 from the four-number scan, since this scan stopped at the comma.
    EXPECT_EQ(b, 2);
    EXPECT_EQ(Scan(u"5", u"%d, %d", &a, &b), 1);
    // The width splits one run of digits: 123 goes to the first field and 45 to the second.
    EXPECT_EQ(Scan(u"12345", u"%3d%d", &a, &b), 2);
    EXPECT_EQ(b, 45);
    EXPECT_EQ(Scan(u"50%", u"%d%%", &a), 1);
    EXPECT_EQ(Scan(u"50 %", u"%d%%", &a), 1);
    EXPECT_EQ(Scan(u"id=9", u"id=%d", &a), 1);
    EXPECT_EQ(a, 9);
    // A literal that differs gives 0; input that ends before the literal, as in the next check,
    // gives -1.
    EXPECT_EQ(Scan(u"ix=9", u"id=%d", &a), 0);
    EXPECT_EQ(Scan(u"", u"id=%d", &a), -1);
}

TEST(Scan, SuppressionCountAndEndOfInput) {
    int value = 0;
    int consumed = 0;
    // The suppressed field takes no target, so the only one passed receives the 2.
    EXPECT_EQ(Scan(u"1 2", u"%*d %d", &value), 1);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(Scan(u"  42xyz", u"%d%n", &value, &consumed), 1);  // %n is no field
    // Two skipped spaces and two digits; leading white space counts as consumed.
    EXPECT_EQ(consumed, 4);
    EXPECT_EQ(Scan(u"5", u"%*d %d", &value), 0);  // input ends after a completed (suppressed) conversion
    EXPECT_EQ(Scan(u"5", u"%d %d", &value, &consumed), 1);
    // A null format assigns nothing and is not treated as the end of the input.
    EXPECT_EQ(platform::ScanV(u"5", nullptr, nullptr, 0), 0);
    EXPECT_EQ(Scan(u"5", u"%", &value), 0);
    EXPECT_EQ(Scan(u"5", u"%y", &value), 0);
}

TEST(Scan, WrongOrMissingTargetStopsTheScan) {
    int first = 0;
    int second = 77;
    double real = 0;
    EXPECT_EQ(Scan(u"1 2", u"%d %d", &first), 1);
    EXPECT_EQ(Scan(u"1 2", u"%d %f", &first, &real), 1);  // %f wants a float, %lf a double
    EXPECT_EQ(real, 0.0);
    // The int target is 32 bits wide and %hd wants 16, so only the first field counts.
    EXPECT_EQ(Scan(u"1 2", u"%d %hd", &first, &second), 1);
    EXPECT_EQ(second, 77);
    EXPECT_EQ(Scan(u"2.5", u"%d", &real), 0);
}

TEST(Scan, FloatingNumbers) {
    float single = 0;
    double value = 0;
    EXPECT_EQ(Scan(u"3.25", u"%f", &single), 1);
    EXPECT_EQ(single, 3.25f);
    EXPECT_EQ(Scan(u" -1e3,", u"%lf", &value), 1);
    EXPECT_EQ(value, -1000.0);
    EXPECT_EQ(Scan(u".5x", u"%lf", &value), 1);
    EXPECT_EQ(value, 0.5);
    // Both fields write the same variable in order, so the later 0.01 remains.
    EXPECT_EQ(Scan(u"2.5 1E-2", u"%lg %le", &value, &value), 2);
    EXPECT_EQ(value, 0.01);
    // The point uses up one unit of the width: three units are "1.2".
    EXPECT_EQ(Scan(u"1.2345", u"%3lf", &value), 1);
    EXPECT_EQ(value, 1.2);
    EXPECT_EQ(Scan(u"1e999", u"%lf", &value), 1);
    EXPECT_TRUE(std::isinf(value));
    // 1e99 fits a double but lies far above the largest float, so a float target gets infinity.
    EXPECT_EQ(Scan(u"1e99", u"%f", &single), 1);
    EXPECT_TRUE(std::isinf(single));
    EXPECT_EQ(Scan(u"-inf", u"%lf", &value), 1);
    EXPECT_EQ(value, -HUGE_VAL);
    value = 7;
    EXPECT_EQ(Scan(u"abc", u"%lf", &value), 0);
    EXPECT_EQ(Scan(u"1\u0660", u"%lf", &value), 1);  // digits end at the first unit outside ASCII
    EXPECT_EQ(value, 1.0);
}

TEST(Scan, TextIntoBuffersWithCapacity) {
    // The capacity given with each buffer counts 16-bit units and includes the terminator.
    char16_t word[8];
    char16_t other[8];
    EXPECT_EQ(Scan(u"  hello world", u"%s %s", platform::ScanArg(word, 8), platform::ScanArg(other, 8)), 2);
    EXPECT_EQ(std::u16string(word), u"hello");
    EXPECT_EQ(std::u16string(other), u"world");
    // Three letters and a surrogate pair make five units, six with the terminator.
    EXPECT_EQ(Scan(u"Жук\U0001F600 ok", u"%s", platform::ScanArg(word, 8)), 1);
    EXPECT_EQ(std::u16string(word), u"Жук\U0001F600");
    EXPECT_EQ(Scan(u"abcdefgh", u"%5s", platform::ScanArg(word, 8)), 1);
    EXPECT_EQ(std::u16string(word), u"abcde");

    // A field that does not fit (terminator included) fails and leaves empty text, never overruns.
    EXPECT_EQ(Scan(u"toolong 1", u"%s", platform::ScanArg(word, 4)), 0);
    EXPECT_EQ(word[0], 0);
    // Three units and the terminator fill a capacity of four exactly.
    EXPECT_EQ(Scan(u"abc", u"%s", platform::ScanArg(word, 4)), 1);
    // With capacity 0 there is no room even for the terminator.
    EXPECT_EQ(Scan(u"abc", u"%s", platform::ScanArg(word, 0)), 0);

    EXPECT_EQ(Scan(u" x", u"%c", platform::ScanArg(word, 8)), 1);  // %c skips no white space
    EXPECT_EQ(std::u16string(word), u" ");
    EXPECT_EQ(Scan(u"abcd", u"%3c", platform::ScanArg(word, 8)), 1);
    EXPECT_EQ(std::u16string(word), u"abc");
    // A %c field is terminated too, so three units need a capacity of four.
    EXPECT_EQ(Scan(u"abc", u"%3c", platform::ScanArg(word, 3)), 0);

    // Input that ends inside a %c field is an input failure: -1 before any conversion completed, otherwise
    // the fields assigned so far; the cut field's buffer keeps its text.
    char16_t kept[8] = u"keep";
    EXPECT_EQ(Scan(u"ab", u"%3c", platform::ScanArg(kept, 8)), -1);
    EXPECT_EQ(std::u16string(kept), u"keep");
    EXPECT_EQ(Scan(u"x ab", u"%c %3c", platform::ScanArg(word, 8), platform::ScanArg(kept, 8)), 1);
    EXPECT_EQ(std::u16string(word), u"x");
    EXPECT_EQ(std::u16string(kept), u"keep");
    // The suppressed number completed a conversion, so the cut field gives 0 rather than -1.
    EXPECT_EQ(Scan(u"7 ab", u"%*d %3c", platform::ScanArg(kept, 8)), 0);
}

TEST(Scan, ScanSets) {
    struct SetCase {
        const char16_t* input;
        const char16_t* format;
        int result;
        const char16_t* text;
    };
    // A ']' placed first, also after '^', belongs to the set, and a '-' placed first or last
    // stands for itself. A set that is never closed matches nothing.
    const SetCase cases[] = {
        {u"abc123", u"%[a-z]", 1, u"abc"},
        {u"key,value", u"%[^,]", 1, u"key"},
        {u"]a]b", u"%[]a]", 1, u"]a]"},
        {u"x]y", u"%[^]]", 1, u"x"},
        {u"-a-b", u"%[-a]", 1, u"-a-"},
        {u"a-b", u"%[a-]", 1, u"a-"},
        {u"жук!", u"%[а-я]", 1, u"жук"},
        {u"line one\nline two", u"%[^\n]", 1, u"line one"},
        {u"  x", u"%[x]", 0, u""},  // a set skips no white space
        {u"abc", u"%[0-9]", 0, u""},
        {u"abcdef", u"%3[a-z]", 1, u"abc"},
        {u"abc", u"%[abc", 0, u""},
    };
    for (const auto& c : cases) {
        char16_t buffer[16] = {};
        EXPECT_EQ(Scan(c.input, c.format, platform::ScanArg(buffer, 16)), c.result) << Utf8(c.format);
        // The text column is compared only for rows that assign a field.
        if (c.result == 1) {
            EXPECT_EQ(std::u16string(buffer), c.text) << Utf8(c.format);
        }
    }
}

}  // namespace
