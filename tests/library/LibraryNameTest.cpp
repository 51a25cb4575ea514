// Library names: one rule for paths, bare names and URLs, so that every way of naming a document finds
// the same entry of a manager.

#include "kit/TraceCapture.h"

#include "ondrel/LibraryManager.h"
#include "tarnwell/URL.h"

#include <gtest/gtest.h>

#include <string>

using ondrel::LibraryManager;

namespace {

std::u16string Name(const Bstrlib::BString& name) { return std::u16string(name.data(), name.length()); }

struct PathCase {
    const char16_t* path;
    const char16_t* name;
};

class LibraryNameByPath : public testing::TestWithParam<PathCase> {};

TEST_P(LibraryNameByPath, IsTheLowerCaseFileNameWithoutFolderAndExtension) {
    EXPECT_EQ(Name(LibraryManager::ConvertPathToLibraryName(Bstrlib::BString(GetParam().path))),
              GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Paths, LibraryNameByPath,
                         testing::Values(PathCase{u"", u"local"}, PathCase{u"local", u"local"},
                                         PathCase{u"\\Movies\\Home\\Home.ondrel", u"home"},
                                         PathCase{u"C:/Widgets/Clock.ODV", u"clock"},
                                         PathCase{u"Clock", u"clock"},
                                         PathCase{u"\\Movies\\Clock.v2.ondrel", u"clock.v2"},
                                         PathCase{u"\\Movies\\Folder\\", u""}));

struct UrlCase {
    const char16_t* url;
    const char16_t* samePackageByPath;
};

class LibraryNameByUrl : public testing::TestWithParam<UrlCase> {};

// A URL names the package that its document path names, also when the file name holds more than one dot
// and when the address carries a scheme and parameters.
TEST_P(LibraryNameByUrl, FollowsThePathRule) {
    const tarnwell::URL url(GetParam().url);
    EXPECT_EQ(Name(LibraryManager::ConvertPathToLibraryName(url)),
              Name(LibraryManager::ConvertPathToLibraryName(Bstrlib::BString(GetParam().samePackageByPath))));
}

INSTANTIATE_TEST_SUITE_P(Urls, LibraryNameByUrl,
                         testing::Values(UrlCase{u"\\Movies\\Home\\Home.ondrel", u"\\Movies\\Home\\Home.ondrel"},
                                         UrlCase{u"\\Pages\\Clock.v2.ondrel", u"\\Pages\\Clock.v2.ondrel"},
                                         UrlCase{u"Parvel://pages/Clock.v2.ondrel?size=2", u"clock.v2.ondrel"},
                                         UrlCase{u"file.odv", u"FILE.ondrel"}));

TEST(LibraryName, OfAnEmptyUrlIsLocal) { EXPECT_EQ(Name(LibraryManager::ConvertPathToLibraryName(tarnwell::URL())), u"local"); }

}  // namespace
