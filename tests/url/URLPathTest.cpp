#include "tarnwell/URL.h"

#include "UrlTestText.h"

#include <gtest/gtest.h>

using namespace tarnwell;

namespace {

struct EditCase {
    const char16_t* path;
    const char16_t* argument;
    const char16_t* expected;
};

TEST(URLPath, AppendToPathJoinsWithOneBackslash) {
    const EditCase cases[] = {
        {u"\\a\\", u"b", u"\\a\\b"},     {u"\\a/\\/", u"b", u"\\a\\b"}, {u"\\a", u"b\\c.txt", u"\\a\\b\\c.txt"},
        {u"", u"b", u"b"},              {u"\\", u"b", u"b"},
    };
    for (const auto& c : cases) {
        URL url(c.path);
        url.AppendToPath(c.argument);
        EXPECT_EQ(S(url.GetText()), c.expected) << "path " << &c - cases;
    }
}

TEST(URLPath, PushRootDirectoryInsertsAfterALeadingSeparator) {
    const EditCase cases[] = {
        {u"b.txt", u"a", u"a/b.txt"}, {u"\\b.txt", u"a", u"\\a/b.txt"}, {u"/b.txt", u"a\\", u"/a\\b.txt"},
        {u"b", u"", u"b"},            {u"", u"a", u"a/"},
    };
    for (const auto& c : cases) {
        URL url(c.path, URLType_Relative);
        url.EnsureParsed();
        url.PushRootDirectory(c.argument);
        EXPECT_EQ(S(url.GetText()), c.expected) << "path " << &c - cases;
    }
}

TEST(URLPath, PopRootDirectoryWalksDirectoriesButKeepsTheFileName) {
    URL file(u"\\a\\b\\c.txt");
    EXPECT_EQ(S(file.PopRootDirectory()), u"a");
    EXPECT_EQ(file.GetType(), URLType_Relative);
    EXPECT_EQ(S(file.PopRootDirectory()), u"b");
    EXPECT_EQ(S(file.PopRootDirectory()), u"");
    EXPECT_EQ(S(file.GetText()), u"c.txt");
    EXPECT_EQ(file.GetType(), URLType_Relative);

    URL folder(u"\\\\//x\\y?k=v");
    EXPECT_EQ(S(folder.PopRootDirectory()), u"x");
    EXPECT_EQ(S(folder.PopRootDirectory()), u"y");  // the last directory empties the URL
    EXPECT_EQ(folder.GetType(), URLType_Empty);
    EXPECT_EQ(S(folder.ToString()), u"");
    EXPECT_EQ(S(folder.PopRootDirectory()), u"");

    URL single(u"\\c.txt");
    EXPECT_EQ(S(single.PopRootDirectory()), u"");
    EXPECT_EQ(S(single.GetText()), u"\\c.txt");
    EXPECT_EQ(single.GetType(), URLType_File);
}

struct NameCase {
    const char16_t* text;
    const char16_t* expected;
    bool result;
};

TEST(URLPath, FileNameIsTheLastSegmentWithoutParameters) {
    const NameCase cases[] = {
        {u"\\a\\b.png", u"b.png", true}, {u"\\a/", u"", false}, {u"x", u"x", true},
        {u"\\a\\b?x=\\y", u"b", true},   {u"", u"", false},
    };
    for (const auto& c : cases) {
        URL url(c.text);
        Bstrlib::BString name = u"untouched";
        EXPECT_EQ(url.GetFileName(name), c.result) << "case " << &c - cases;
        EXPECT_EQ(S(name), c.expected);
        EXPECT_EQ(url.GetPathWithoutParameters(name), c.result);
        EXPECT_EQ(S(name), c.expected);
    }
}

TEST(URLPath, RemoveLastPathElementDropsFromTheLastSeparator) {
    const NameCase cases[] = {
        {u"\\a\\b.png", u"\\a", true},
        {u"b", u"", true},
        {u"", u"", false},
        {u"\\a\\b?p=c/d", u"\\a", true},
        {u"\\x", u"", true},
    };
    for (const auto& c : cases) {
        URL url(c.text);
        EXPECT_EQ(url.RemoveLastPathElement(), c.result);
        EXPECT_EQ(S(url.GetText()), c.expected);
    }
}

}  // namespace
