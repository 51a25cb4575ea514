#include "tarnwell/URL.h"

#include "UrlTestText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace tarnwell;

namespace {

// The message of the std::runtime_error that action throws, or "" when it throws none.
template <class Action>
std::string ErrorOf(Action action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(URLRelations, MakeAbsoluteResolvesNextToTheBase) {
    struct Case {
        const char16_t* base;
        const char16_t* relative;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"\\a\\b\\c.xml", u"d\\e.png", u"\\a\\b\\d\\e.png"},
        {u"\\a\\b\\", u"c.xml", u"\\a\\b\\c.xml"},
        {u"Parvel://home/page?x=1", u"sub?y=2&x=9", u"Parvel://home\\sub?x=1&y=2"},
        {u"\\a\\b\\c.xml", u"..\\d.png", u"\\a\\b\\..\\d.png"},  // no "." or ".." interpretation
    };
    for (const auto& c : cases) {
        URL base(c.base);
        URL relative(c.relative);
        EXPECT_EQ(S(URL::MakeAbsolute(base, relative).ToString()), c.expected);
        EXPECT_EQ(S(base.ToString()), S(URL(c.base).ToString()));  // arguments are copies
    }
}

TEST(URLRelations, MakeAbsoluteRefusesSwappedArguments) {
    const std::string notRelative = "URL::MakeAbsolute was passed an absolute URL as the 'relative' parameter.";
    const std::string notAbsolute = "URL::MakeAbsolute was passed a relative URL as the 'absolute' parameter.";
    EXPECT_EQ(ErrorOf([] { URL::MakeAbsolute(URL(u"\\a\\b"), URL(u"\\c")); }), notRelative);
    EXPECT_EQ(ErrorOf([] { URL::MakeAbsolute(URL(u"\\a\\b"), URL()); }), notRelative);
    EXPECT_EQ(ErrorOf([] { URL::MakeAbsolute(URL(u"\\a\\b"), URL(u"x?from=http://y")); }), "");
    EXPECT_EQ(ErrorOf([] { URL::MakeAbsolute(URL(u"a\\b"), URL(u"c")); }), notAbsolute);
}

TEST(URLRelations, GetRelationshipComparesDirectoryByDirectory) {
    struct Case {
        const char16_t* first;
        const char16_t* second;
        URLRelationships expected;
    };
    const Case cases[] = {
        {u"\\a", u"\\a\\b", URLRelationships_Descendant},
        {u"\\a\\b", u"\\a", URLRelationships_Ancestor},
        {u"\\a\\x.txt", u"\\a\\y.txt", URLRelationships_Peer},
        {u"\\a\\x.txt", u"\\a\\x.txt", URLRelationships_SameLocation},
        {u"\\a\\b", u"\\a\\b", URLRelationships_SameLocation},
        {u"\\a\\x.txt", u"\\a\\x.txt?p=1", URLRelationships_SameLocation},  // parameters are not compared
        {u"Parvel://home/page?x=1", u"Parvel://home/page?x=2", URLRelationships_SameLocation},
        {u"\\a\\b", u"\\a\\c", URLRelationships_Peer},
        {u"\\a\\b\\c", u"\\a\\d\\e", URLRelationships_RedheadedStepChild},
        {u"\\a\\b", u"\\a\\b\\c.txt", URLRelationships_Descendant},
        {u"\\a\\b\\c.txt", u"\\a\\b", URLRelationships_Ancestor},
        {u"\\A\\b", u"\\a\\b", URLRelationships_RedheadedStepChild},  // case-sensitive
    };
    for (const auto& c : cases) {
        URL first(c.first);
        URL second(c.second);
        EXPECT_EQ(URL::GetRelationship(first, second), c.expected) << "case " << &c - cases;
        EXPECT_EQ(S(first.ToString()), S(URL(c.first).ToString()));
    }
}

TEST(URLRelations, MakeRelativeGivesTheDeeperPathBelowTheOther) {
    struct Case {
        const char16_t* first;
        const char16_t* second;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"\\a\\b\\c.txt", u"\\a", u"b/c.txt"},
        {u"\\a", u"\\a\\b\\c.txt", u"b/c.txt"},
        {u"\\a\\b", u"\\a\\b\\c.txt", u"c.txt"},
        {u"\\a\\b\\c.txt", u"\\a\\b", u"c.txt"},
        {u"\\a\\b\\c", u"\\a", u"b/c"},
    };
    for (const auto& c : cases) {
        URL relative = URL::MakeRelative(URL(c.first), URL(c.second));
        EXPECT_EQ(S(relative.ToString()), c.expected);
        EXPECT_EQ(relative.GetType(), URLType_Relative);
    }
}

TEST(URLRelations, MakeRelativeThrowsWhenNeitherLiesBelowTheOther) {
    const std::string message = "URL::MakeRelative was passed two urls that could not be made relative";
    const std::pair<const char16_t*, const char16_t*> unrelated[] = {
        {u"\\a\\x.txt", u"\\a\\y.txt"}, {u"\\a\\x.txt", u"\\a\\x.txt"}, {u"\\a\\b\\c", u"\\a\\d\\e"}};
    for (const auto& pair : unrelated) {
        EXPECT_EQ(ErrorOf([&] { URL::MakeRelative(URL(pair.first), URL(pair.second)); }), message);
    }
}

}  // namespace
