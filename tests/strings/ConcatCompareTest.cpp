// Appending, operator+ and the comparisons.

#include "StringTestSupport.h"

#include "kit/DebugOutputCapture.h"

#include <gtest/gtest.h>

using Bstrlib::BString;
using stringtest::Make;
using stringtest::Units;
using stringtest::Utf8;

// Takes each kind of operand in turn; the empty text and the empty string add nothing, and the
// terminator must follow the last unit afterwards.
TEST(BStringConcat, AppendsStringsTextAndUnits) {
    BString text;
    text += BString(u"ab");
    text += u"cdefghijklmnopqrstuvwxyz";  // longer than the free part: measured and grown
    text += u'!';
    text += u"";
    text += BString();
    EXPECT_EQ(Utf8(text), "abcdefghijklmnopqrstuvwxyz!");
    EXPECT_EQ(text.data()[text.length()], u'\0');
}

TEST(BStringConcat, AppendingAStringToItselfDoublesIt) {
    BString text(u"ab");
    // Source and target are the same string, so growing must not lose the text still to be copied.
    text += text;
    EXPECT_EQ(Utf8(text), "abab");

    BString grown(u"0123456789");
    // Three doublings take 10 units to 20, 40 and 80.
    for (int i = 0; i < 3; ++i) grown += grown;
    EXPECT_EQ(grown.length(), 80);
    // Units 70 to 79 are the last of the eight copies, so the text is right up to its end.
    EXPECT_EQ(Utf8(grown.midstr(70, 10)), "0123456789");

    BString viaText(u"xyz");
    // The pointer leads into the string's own block. The first append gives "xyzxyz"; the next
    // starts at unit 4, appends "yz" and gives "xyzxyzyz".
    viaText += viaText.data();
    viaText += viaText.data() + 4;
    EXPECT_EQ(Utf8(viaText), "xyzxyzyz");

    BString roomy(u"xyz");
    roomy.alloc(20);  // the text fits the free part of the block
    // Nothing has to move here, but the copy starts on the source's terminator, so the length must
    // be settled before copying.
    roomy += roomy.data();
    EXPECT_EQ(Utf8(roomy), "xyzxyz");
}

// A null text leaves the string as it was and writes one line to the debug output.
TEST(BStringConcat, AppendingNullTextIsReported) {
    testkit::DebugOutputCapture capture;
    BString text(u"abc");
    text += static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(Utf8(text), "abc");
    EXPECT_EQ(capture.utf8(), "BString::Failure in concatenate\n");
}

TEST(BStringConcat, PlusBuildsANewString) {
    const BString left(u"left");
    EXPECT_EQ(Utf8(left + BString(u"+right")), "left+right");
    EXPECT_EQ(Utf8(left + u"+text"), "left+text");
    EXPECT_EQ(Utf8(u"text+" + left), "text+left");
    EXPECT_EQ(Utf8(left), "left");

    testkit::DebugOutputCapture capture;
    // A null operand counts as empty: the result is the left text alone, and the failure is
    // reported.
    EXPECT_EQ(Utf8(left + static_cast<const char16_t*>(nullptr)), "left");
    EXPECT_EQ(capture.utf8(), "BString::Failure in + (char *) operator, NULL\n");
}

TEST(BStringCompare, ThreeWayComparison) {
    struct Case {
        std::u16string left;
        std::u16string right;
        // The difference of the first differing units, as 'z' - 'c' = 23. If one string is a
        // prefix of the other, the result is 1 or -1 by length. Units after an embedded null are
        // not compared, so "a\0b" and "a\0c" give 0.
        std::int32_t compare;
        // Differences are taken between lower-case units, and the end of a string counts as 0:
        // "ab" against "abc" gives 0 - 99 = -99. Comparison goes on past an embedded null, and a
        // null unit against the end of the other string gives 256, or -256 the other way round.
        std::int32_t caseless;
    };
    const Case cases[] = {
        {u"abc", u"abc", 0, 0},
        {u"abc", u"abd", -1, -1},
        {u"abz", u"abc", 23, 23},
        {u"ab", u"abc", -1, -99},
        {u"abc", u"ab", 1, 99},
        {u"ab", u"AB", 32, 0},
        {u"ABC", u"ab", -32, 99},
        {u"", u"", 0, 0},
        {u"", u"A", -1, -97},
        {std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3), 0, -1},
        {std::u16string(u"a\0", 2), u"a", 1, 256},
        {u"A", std::u16string(u"A\0", 2), -1, -256},
        {u"\u0411\u0435\u0433", u"\u0431\u0435\u0433", 0x0411 - 0x0431, 0},
        {u"\u03A3\u03BF\u03C6\u03B9\u03B1", u"\u03C3\u03BF\u03C6\u03B9\u03B1", 0x03A3 - 0x03C3, 0},
    };
    for (const Case& c : cases) {
        const BString left = Make(c.left);
        const BString right = Make(c.right);
        const std::string name = platform::Utf16ToUtf8(c.left) + " vs " + platform::Utf16ToUtf8(c.right);
        EXPECT_EQ(left.Compare(right), c.compare) << name;
        EXPECT_EQ(left.caselessCompare(right), c.caseless) << name;
        EXPECT_EQ(left.caselessCmp(right), c.caseless) << name;
        // The operators follow the sign of Compare, not the caseless result: "ABC" is less than
        // "ab" (-32), although the caseless comparison gives 99.
        EXPECT_EQ(left < right, c.compare < 0) << name;
        EXPECT_EQ(left <= right, c.compare <= 0) << name;
    }
}

TEST(BStringCompare, CaselessEquality) {
    struct Case {
        const char16_t* left;
        const char16_t* right;
        std::int32_t equal;
    };
    const Case cases[] = {
        {u"Hello", u"hELLO", 1},
        {u"\u041F\u0420\u0418\u0412\u0415\u0422", u"\u043F\u0440\u0438\u0432\u0435\u0442", 1},  // Cyrillic
        {u"\u0391\u0398\u0397\u039D\u0391", u"\u03B1\u03B8\u03B7\u03BD\u03B1", 1},              // Greek
        {u"abc", u"abd", 0},
        {u"abc", u"ab", 0},
        {u"", u"", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BString(c.left).caselessEqual(BString(c.right)), c.equal) << Utf8(BString(c.left));
    }
    // A default-constructed string and one made from an empty text count as equal.
    EXPECT_EQ(BString().caselessEqual(BString(u"")), 1);
}

TEST(BStringCompare, EqualityWithStringsAndText) {
    EXPECT_TRUE(Make(std::u16string(u"a\0b", 3)) == Make(std::u16string(u"a\0b", 3)));
    // Equality looks past the embedded null, unlike Compare, which gives 0 for this pair.
    EXPECT_FALSE(Make(std::u16string(u"a\0b", 3)) == Make(std::u16string(u"a\0c", 3)));
    EXPECT_FALSE(BString(u"ab") == BString(u"abc"));
    EXPECT_TRUE(BString() == BString(u""));
    EXPECT_TRUE(BString(u"x") != BString(u"y"));

    struct Case {
        // Held with its length, so it can carry a null unit, while the text beside it ends at its
        // first null. Three units "ab\0" therefore differ from the text "ab", which has only two.
        std::u16string units;
        const char16_t* text;
        bool equal;
    };
    const Case cases[] = {
        {u"abc", u"abc", true},
        {u"abc", u"ab", false},
        {u"ab", u"abc", false},
        {std::u16string(u"ab\0", 3), u"abc", false},
        {std::u16string(u"ab\0", 3), u"ab", false},
        {u"", u"", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Make(c.units) == c.text, c.equal) << platform::Utf16ToUtf8(c.units);
        EXPECT_EQ(Make(c.units) != c.text, !c.equal) << platform::Utf16ToUtf8(c.units);
    }
}

TEST(BStringCompare, EqualityWithNullTextIsReportedAndFalse) {
    testkit::DebugOutputCapture capture;
    EXPECT_FALSE(BString(u"abc") == static_cast<const char16_t*>(nullptr));
    // A single comparison with null writes both lines, in this order, and its result is false.
    EXPECT_EQ(capture.utf8(), "BString::Failure in compare (== NULL)\nBString::Failure in compare (==)\n");
}
