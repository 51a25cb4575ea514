// Searches for text, units and character sets.

#include "StringTestSupport.h"

#include <gtest/gtest.h>

using Bstrlib::BString;

// Valid start positions run from 0 to the length inclusive. Empty text is found at the start
// position itself, even at 6 in a text of 6, but nothing is found from 7 or -1. "ababc" in
// "abababc" needs a retry after a partial match: the attempt at 0 fails at its last unit, the one
// at 2 succeeds.
TEST(BStringSearch, FindText) {
    struct Case {
        const char16_t* in;
        const char16_t* text;
        std::int32_t pos;
        std::int32_t found;
    };
    const Case cases[] = {
        {u"abcabc", u"abc", 0, 0},   {u"abcabc", u"abc", 1, 3},  {u"abcabc", u"bc", 0, 1},
        {u"abcabc", u"c", 3, 5},     {u"abcabc", u"x", 0, -1},   {u"abcabc", u"", 0, 0},
        {u"abcabc", u"", 4, 4},      {u"abcabc", u"", 6, 6},     {u"abcabc", u"abc", 7, -1},
        {u"abcabc", u"abc", -1, -1}, {u"abcabc", nullptr, 0, -1}, {u"aaab", u"aab", 0, 1},
        {u"abababc", u"ababc", 0, 2}, {u"abc", u"abcd", 0, -1},  {u"", u"a", 0, -1},
        {u"", u"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BString(c.in).find(c.text, c.pos), c.found)
            << stringtest::Utf8(BString(c.in)) << " / " << (c.text ? stringtest::Utf8(BString(c.text)) : "null")
            << " @" << c.pos;
    }
    EXPECT_EQ(BString(u"xaxb").find(u"b"), 3);
    EXPECT_EQ(BString().find(u"a"), -1);
    EXPECT_EQ(BString().find(u""), 0);
}

// The result is an index into the whole text, not relative to the start position. Starting at the
// length finds nothing, as no unit lies there.
TEST(BStringSearch, FindUnit) {
    const BString text(u"abcabc");
    struct Case {
        char16_t unit;
        std::int32_t pos;
        std::int32_t found;
    };
    for (const Case c : {Case{u'c', 0, 2}, Case{u'c', 3, 5}, Case{u'a', -1, -1}, Case{u'z', 0, -1},
                         Case{u'a', 6, -1}}) {
        EXPECT_EQ(text.find(c.unit, c.pos), c.found) << char(c.unit) << " @" << c.pos;
    }
    // The search runs by length, so a NUL inside the text is found like any other unit.
    EXPECT_EQ(stringtest::Make(std::u16string(u"a\0b", 3)).find(u'\0'), 1);
}

// "o w" matches at 4, across the blank. Cyrillic letters are compared without case too: six
// letters and a blank put the match at 7.
TEST(BStringSearch, FindCaseless) {
    struct Case {
        const char16_t* in;
        const char16_t* text;
        std::int32_t found;
    };
    const Case cases[] = {
        {u"Hello World", u"WORLD", 6},
        {u"Hello World", u"o w", 4},
        {u"Hello World", u"", 0},
        {u"Hello World", nullptr, -1},
        {u"Hello World", u"worlds", -1},
        {u"\u041F\u0440\u0438\u0432\u0435\u0442 \u041C\u0418\u0420", u"\u043C\u0438\u0440", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(BString(c.in).findcaseless(c.text), c.found) << c.found;
}

// The position is the last place where a match may start, not where it must end: "abc" from 5 is
// found at 3, from 2 at 0. The length itself, 6, is still a valid start; 7 is not.
TEST(BStringSearch, ReverseFind) {
    const BString text(u"abcabc");
    struct Case {
        const char16_t* text;
        std::int32_t pos;
        std::int32_t found;
    };
    const Case cases[] = {
        {u"abc", 5, 3}, {u"abc", 2, 0},  {u"abc", 6, 3},         {u"abc", 7, -1}, {u"abc", -1, -1},
        {u"", 4, 4},    {u"x", 5, -1},   {u"abcabcd", 6, -1},    {u"c", 4, 2},    {nullptr, 3, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(text.reversefind(c.text, c.pos), c.found) << c.pos;
}

// The set members stand at 1 and 3. Both directions include the start position and accept the
// length, 5, from which the reverse search still finds 3; position 6 fails in both. Null and empty
// sets match nothing.
TEST(BStringSearch, FindInCharacterSets) {
    const BString text(u"a,b;c");
    struct Case {
        const char16_t* set;
        std::int32_t pos;
        std::int32_t forward;
        std::int32_t reverse;
    };
    const Case cases[] = {
        {u",;", 0, 1, -1}, {u",;", 2, 3, 1},   {u";", 0, 3, -1},  {u";", 4, -1, 3},
        {u",;", 5, -1, 3}, {u",;", 6, -1, -1}, {u",;", -1, -1, -1}, {u"", 0, -1, -1},
        {nullptr, 0, -1, -1}, {u"xyz", 0, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text.findchr(c.set, c.pos), c.forward) << "forward @" << c.pos;
        EXPECT_EQ(text.reversefindchr(c.set, c.pos), c.reverse) << "reverse @" << c.pos;
    }
    // The result is the earliest place in the text, so the order of units within the set does not
    // matter.
    EXPECT_EQ(BString(u"x\u4E2D\uFFFFy").findchr(u"\uFFFF\u4E2D", 0), 1) << "units above 0xFF";
    EXPECT_EQ(BString().reversefindchr(u"a", 0), -1);
}
