// Formatting, extraction, splitting and number parsing.

#include "StringTestSupport.h"

#include "kit/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <limits>

using Bstrlib::BString;
using Bstrlib::BStringList;
using stringtest::Utf8;

// %s takes a BString object as well as a wide text pointer, %ls takes wide text and %hs narrow
// text, whose byte E9 arrives as U+00E9.
TEST(BStringFormat, FormatsTextUnitsAndNumbers) {
    BString text(u"old contents");
    text.format(u"%s=%d", BString(u"key"), 42);
    EXPECT_EQ(Utf8(text), "key=42");

    text.format(u"[%ls|%hs|%c|%s]", u"wide", "caf\xE9", u'Z', u"\u041C\u0418\u0420");
    EXPECT_EQ(stringtest::Units(text), u"[wide|caf\u00E9|Z|\u041C\u0418\u0420]");

    // The target is also an argument, so its old text has to stay readable until the result is
    // complete.
    text.format(u"<%s>", text);
    EXPECT_EQ(stringtest::Units(text), u"<[wide|caf\u00E9|Z|\u041C\u0418\u0420]>") << "the old text is an argument";
}

// The result has 100 + 5 = 105 units; a fixed buffer that cut it short would lose the digits at
// the end.
TEST(BStringFormat, LongResultsAreComplete) {
    const std::u16string hundred(100, u'x');
    BString text;
    text.format(u"%s%d", hundred.c_str(), 12345);
    EXPECT_EQ(stringtest::Units(text), hundred + u"12345");
}

// The zero unit lands at index 2, so "de" is dropped and the length is 2. Formatting differs here
// from the counted constructors, which keep embedded NULs.
TEST(BStringFormat, ANulUnitEndsTheResult) {
    BString text;
    text.format(u"ab%cde", u'\0');
    EXPECT_EQ(Utf8(text), "ab");
    EXPECT_EQ(text.length(), 2);
}

// The old text is replaced by a visible marker instead of being kept. The doubled prefix in the
// message is part of the expected output.
TEST(BStringFormat, NullFormatGivesMarkerAndIsReported) {
    testkit::DebugOutputCapture capture;
    BString text(u"before");
    text.format(nullptr, 1);
    EXPECT_EQ(Utf8(text), "<NULL>");
    EXPECT_EQ(capture.utf8(), "BString::BString::format (NULL, ...) is erroneous.\n");
}

// The requested range is intersected with the text. Position -2 with length 5 covers -2 to 2, of
// which "abc" exists; (4, 10) is cut to "ef". A range wholly outside, or a negative length, gives
// empty text. The extreme values check that the arithmetic on position and length does not wrap.
TEST(BStringExtract, Midstr) {
    const BString text(u"abcdef");
    struct Case {
        std::int32_t pos;
        std::int32_t len;
        std::string out;
    };
    for (const Case& c : {Case{-2, 5, "abc"}, Case{4, 10, "ef"}, Case{7, 1, ""}, Case{6, 1, ""}, Case{1, 3, "bcd"},
                          Case{0, 0, ""}, Case{-10, 3, ""}, Case{2, -1, ""},
                          Case{0, std::numeric_limits<std::int32_t>::max(), "abcdef"},
                          Case{std::numeric_limits<std::int32_t>::min(), 5, ""}}) {
        EXPECT_EQ(Utf8(text.midstr(c.pos, c.len)), c.out) << c.pos << "," << c.len;
    }
}

// Every ampersand ends a piece, so n of them give n + 1 pieces, empty ones included; even empty
// text gives one empty piece.
TEST(BStringExtract, SplitOnAmpersands) {
    struct Case {
        const char16_t* in;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {u"a&&b", {"a", "", "b"}},
        {u"", {""}},
        {u"&", {"", ""}},
        {u"abc", {"abc"}},
        {u"key=1&other=2&", {"key=1", "other=2", ""}},
    };
    for (const Case& c : cases) {
        BStringList list;
        EXPECT_EQ(BString(c.in).Split(list), c.pieces.size()) << Utf8(BString(c.in));
        std::vector<std::string> pieces;
        for (const BString& piece : list) pieces.push_back(Utf8(piece));
        EXPECT_EQ(pieces, c.pieces) << Utf8(BString(c.in));
    }
    BStringList list{u"kept"};
    // The return value is the size of the whole list, 1 kept + 2 new, and not the number of pieces
    // added.
    EXPECT_EQ(BString(u"x&y").Split(list), 3u) << "pieces are appended";
    EXPECT_EQ(Utf8(list[0]), "kept");
}

// Leading whitespace and one sign are accepted, and parsing stops quietly at the first unit that
// is not a digit, so " 42abc" is 42. The digits must follow the sign directly: "- 1" has no value.
TEST(BStringParse, SignedNumbers) {
    struct Case {
        const char16_t* in;
        bool has;
        std::int32_t value;
    };
    const Case cases[] = {
        {u" 42abc", true, 42},   {u"abc", false, 0},          {u"-17", true, -17},
        {u"", false, 0},         {u"\t+5 6", true, 5},        {u"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        {u"- 1", false, 0},
    };
    for (const Case& c : cases) {
        const BString text(c.in);
        // Both functions must return the same type for this list to compile, and they are held to
        // the same results.
        for (const auto& parsed : {text.ToOptionalInt(), text.ToOptionalLong()}) {
            EXPECT_EQ(parsed.HasValue, c.has) << Utf8(text);
            if (c.has) {
                EXPECT_EQ(parsed.Value, c.value) << Utf8(text);
            }
        }
    }
}

// Values too large are clamped, so 99999999999 and 4294967295 give the same result and a caller
// cannot tell them apart. A minus sign is refused even after blanks; it does not wrap to a large
// number.
TEST(BStringParse, UnsignedNumbersRefuseASignAndSaturate) {
    struct Case {
        const char16_t* in;
        bool has;
        std::uint32_t value;
    };
    const Case cases[] = {
        {u"12", true, 12},
        {u" 4294967295", true, 4294967295u},
        {u"99999999999", true, 4294967295u},
        {u"-1", false, 0},
        {u"  -5", false, 0},
        {u"x1", false, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = BString(c.in).ToOptionalUInt();
        EXPECT_EQ(parsed.HasValue, c.has) << Utf8(BString(c.in));
        if (c.has) {
            EXPECT_EQ(parsed.Value, c.value) << Utf8(BString(c.in));
        }
    }
}

// A failed parse leaves the target alone, so callers may preset a default, here 99. The trailing
// blank in " 7 " does not hinder success.
TEST(BStringParse, ToIntTouchesTheTargetOnlyOnSuccess) {
    std::int32_t out = 99;
    EXPECT_FALSE(BString(u"none").ToInt(out));
    EXPECT_EQ(out, 99);
    EXPECT_TRUE(BString(u" 7 ").ToInt(out));
    EXPECT_EQ(out, 7);
}
