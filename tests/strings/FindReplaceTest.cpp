// Replacing every occurrence of a text, exact and caseless.

#include "StringTestSupport.h"

#include "kit/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <string>

using Bstrlib::BString;
using stringtest::Utf8;

// Matches are found in the original text and the search resumes behind each one, so replacements
// are not searched again. "aa" with a to aa stops at "aaaa". In "aaa" with aa to ba, the result
// "baa" contains a new "aa" made of replacement and remainder, which stays.
TEST(BStringFindReplace, ReplacesEveryOccurrenceLeftToRightWithoutOverlap) {
    struct Case {
        const char16_t* in;
        const char16_t* find;
        const char16_t* with;
        std::string out;
    };
    const Case cases[] = {
        {u"aaaa", u"aa", u"b", "bb"},
        {u"aaa", u"aa", u"b", "ba"},
        {u"aa", u"a", u"aa", "aaaa"},
        {u"abcabc", u"b", u"X", "aXcaXc"},
        {u"abcabc", u"abc", u"", ""},
        {u"xabcxabcx", u"abc", u"Y", "xYxYx"},
        {u"a.b.c", u".", u"::", "a::b::c"},
        {u"abc", u"abcd", u"x", "abc"},
        {u"abc", u"z", u"xyz", "abc"},
        {u"", u"a", u"b", ""},
        {u"ab", u"ab", u"abab", "abab"},
        {u"aaa", u"aa", u"xyz", "xyza"},
        {u"aaaaa", u"aa", u"x", "xxa"},
        {u"aaa", u"aa", u"ba", "baa"},
    };
    for (const Case& c : cases) {
        testkit::DebugOutputCapture capture;
        BString text(c.in);
        text.findreplace(c.find, c.with);
        EXPECT_EQ(Utf8(text), c.out) << Utf8(BString(c.in)) << " / " << Utf8(BString(c.find));
        EXPECT_EQ(text.data()[text.length()], u'\0');
        // Finding no match is not a failure, so the debug output must stay empty for those rows
        // too.
        EXPECT_EQ(capture.utf8(), "");
    }
}

TEST(BStringFindReplace, LongerReplacementOfManyMatches) {
    // More matches than the positions kept without the heap.
    BString text;
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        text += u"a-";
        expected += "bcd-";
    }
    // Each of the 100 matches grows by two units, taking the text from 200 to 400 units. The tail
    // has to move without overwriting matches that are still to be copied.
    text.findreplace(u"a", u"bcd");
    EXPECT_EQ(Utf8(text), expected);
}

// Both arguments may point into the string being edited. Here the search text is the second "ab",
// which is itself replaced; below, the replacement is the whole of "a-b", giving a + a-b + b.
TEST(BStringFindReplace, TextsFromInsideTheStringAreCopiedFirst) {
    BString text(u"abab");
    text.findreplace(text.data() + 2, u"xyz");
    EXPECT_EQ(Utf8(text), "xyzxyz");

    BString dash(u"a-b");
    dash.findreplace(u"-", dash.data());
    EXPECT_EQ(Utf8(dash), "aa-bb");
}

// Null and empty are treated differently: a null argument, even as replacement, is a silent no-op
// and does not mean deletion, while an empty search text is reported. Neither changes the string.
TEST(BStringFindReplace, NullAndEmptyFindTexts) {
    testkit::DebugOutputCapture capture;
    BString text(u"abc");
    text.findreplace(nullptr, u"x");
    text.findreplace(u"a", nullptr);
    text.findreplacecaseless(nullptr, u"x");
    EXPECT_EQ(capture.utf8(), "") << "a null text does nothing";

    text.findreplace(u"", u"x");
    EXPECT_EQ(capture.utf8(), "BString::Failure in findreplace\n");
    capture.clear();
    text.findreplacecaseless(u"", u"x");
    EXPECT_EQ(capture.utf8(), "BString::Failure in findreplacecaseless\n");
    EXPECT_EQ(Utf8(text), "abc");
}

// Case is ignored for matching only; the replacement goes in exactly as given. Cyrillic and Greek
// pairs match as well, so a small sigma finds both the capital and the small one.
TEST(BStringFindReplace, Caseless) {
    struct Case {
        const char16_t* in;
        const char16_t* find;
        const char16_t* with;
        std::u16string out;
    };
    const Case cases[] = {
        {u"Hello HELLO hello", u"hello", u"bye", u"bye bye bye"},
        {u"aAaA", u"AA", u"b", u"bb"},
        {u"\u041C\u0418\u0420 \u043C\u0438\u0440", u"\u043C\u0438\u0440", u"world", u"world world"},
        {u"x\u03A3x\u03C3", u"\u03C3", u"s", u"xsxs"},
    };
    for (const Case& c : cases) {
        BString text(c.in);
        text.findreplacecaseless(c.find, c.with);
        EXPECT_EQ(stringtest::Units(text), c.out) << Utf8(BString(c.in));
    }
}
