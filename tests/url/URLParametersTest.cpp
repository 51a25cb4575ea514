/*
 * Checks a set of name and value pairs that writes itself out as a query text, sorted by name, led
 * by a question mark and empty when there are no entries. Adding a name that is already there
 * replaces its value, while inserting it or appending another set keeps the old one. A lookup
 * gives empty text both for a missing name and for an empty value, so only HasParameter tells them
 * apart.
 */
#include "tarnwell/URLParameters.h"

#include "UrlTestText.h"

#include <gtest/gtest.h>

using tarnwell::URLParameters;

namespace {

// Goes through AddParameter, so of a repeated name the last value would stay.
URLParameters Make(std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs) {
    URLParameters parameters;
    for (const auto& [name, value] : pairs) parameters.AddParameter(name, value);
    return parameters;
}

TEST(URLParameters, TextFormListsEntriesInNameOrder) {
    URLParameters parameters;
    EXPECT_EQ(S(parameters.ToString()), u"");
    parameters.AddParameter(u"b", u"2");
    parameters.AddParameter(u"a", u"1");
    EXPECT_EQ(S(parameters.ToString()), u"?a=1&b=2");
    parameters.AddParameter(u"a", u"x y&z");  // replaces, and nothing is escaped
    EXPECT_EQ(S(parameters.ToString()), u"?a=x y&z&b=2");
    parameters.Clear();
    EXPECT_EQ(S(parameters.ToString()), u"");
    EXPECT_FALSE(parameters.HasParameter(u"a"));
}

TEST(URLParameters, LookupDistinguishesAbsentFromEmpty) {
    const URLParameters parameters = Make({{u"empty", u""}, {u"Name", u"v"}});
    EXPECT_TRUE(parameters.HasParameter(u"empty"));
    EXPECT_EQ(S(parameters.GetParameter(u"empty")), u"");
    EXPECT_FALSE(parameters.HasParameter(u"missing"));
    EXPECT_EQ(S(parameters.GetParameter(u"missing")), u"");
    EXPECT_FALSE(parameters.HasParameter(u"name"));  // names are case-sensitive
    EXPECT_EQ(S(parameters.GetParameter(u"Name")), u"v");
}

TEST(URLParameters, AppendAndInsertKeepExistingValues) {
    URLParameters parameters = Make({{u"b", u"2"}, {u"a", u"1"}});
    // `a` is in both sets and keeps 1 over 9; only `c` is new.
    parameters.AppendParameters(Make({{u"a", u"9"}, {u"c", u"3"}}));
    EXPECT_EQ(S(parameters.ToString()), u"?a=1&b=2&c=3");

    // The result tells whether the entry went in: false for `a`, which keeps 1, and true for the
    // new `d`.
    EXPECT_FALSE(parameters.InsertParameter(u"a", u"7"));
    EXPECT_TRUE(parameters.InsertParameter(u"d", u"4"));
    EXPECT_EQ(S(parameters.ToString()), u"?a=1&b=2&c=3&d=4");
}

TEST(URLParameters, EqualityComparesNamesAndValuesExactly) {
    struct Case {
        const char* name;
        URLParameters left;
        URLParameters right;
        bool equal;
    };
    const Case cases[] = {
        {"both empty", Make({}), Make({}), true},
        {"same entries, other insertion order", Make({{u"a", u"1"}, {u"b", u"2"}}),
         Make({{u"b", u"2"}, {u"a", u"1"}}), true},
        {"different value", Make({{u"a", u"1"}}), Make({{u"a", u"2"}}), false},
        {"value case differs", Make({{u"a", u"x"}}), Make({{u"a", u"X"}}), false},
        {"name case differs", Make({{u"a", u"1"}}), Make({{u"A", u"1"}}), false},
        {"one more entry", Make({{u"a", u"1"}}), Make({{u"a", u"1"}, {u"b", u"2"}}), false},
    };
    // Compared both ways round, since a comparison that only looked up the left side's entries
    // would call the "one more entry" case equal.
    for (const auto& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.name;
        EXPECT_EQ(c.right == c.left, c.equal) << c.name;
        EXPECT_EQ(c.left != c.right, !c.equal) << c.name;
    }
}

}  // namespace
