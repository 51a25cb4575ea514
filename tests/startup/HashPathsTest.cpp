/*
 * Checks that device paths under \Windows can be served from files named by a hash. Once
 * ondrelInitializeHashPaths has accepted a suffix, a lookup tries windows/<hash>_<suffix> first
 * and falls back to the given path when no such file exists. The tests place files in a temporary
 * device root, set the suffix, and then read by device path, so the content tells which file was
 * found.
 */
#include "kit/TempDeviceRoot.h"
#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "ondrel/Startup.h"
#include "platform/DevicePath.h"
#include "platform/Files.h"
#include "platform/Messages.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A failed read gives a marker text, which a failure message can tell apart from an empty file.
std::string Read(const char16_t* devicePath) {
    auto content = platform::ReadWholeFile(devicePath);
    return content ? std::string(content->begin(), content->end()) : std::string("<missing>");
}

class HashPathsTest : public TempDeviceRoot {};

TEST_F(HashPathsTest, FilesUnderTheSystemFolderAreFirstLookedForUnderTheirHashedNames) {
    // 7ffa2a92 is the name hash of "\windows\movies\home.ondrel".
    MakeHostFile("Windows/Movies/Home.ondrel", "given");
    MakeHostFile("windows/7ffa2a92_data", "hashed");
    // Without a suffix the hashed file is ignored, although it already exists.
    ASSERT_EQ(Read(u"\\Windows\\Movies\\Home.ondrel"), "given");

    ASSERT_EQ(ondrelInitializeHashPaths(u"data"), 1);
    EXPECT_EQ(Read(u"\\Windows\\Movies\\Home.ondrel"), "hashed");
    // Letter case and "." segments do not change the hash.
    EXPECT_EQ(Read(u"\\WINDOWS\\movies\\.\\HOME.ONDREL"), "hashed");
    auto info = platform::GetFileAttributes(u"\\Windows\\Movies\\Home.ondrel");
    ASSERT_TRUE(info.ok());
    // Attributes follow the same redirection: "hashed" has 6 bytes, "given" only 5.
    EXPECT_EQ(info->size, 6u);
}

TEST_F(HashPathsTest, WithoutAHashedFileTheGivenPathIsUsed) {
    MakeHostFile("Windows/a.txt", "given");
    ASSERT_EQ(ondrelInitializeHashPaths(u"data"), 1);
    EXPECT_EQ(Read(u"\\Windows\\a.txt"), "given");
    MakeHostFile("windows/78f95277_other", "other suffix");
    EXPECT_EQ(Read(u"\\Windows\\a.txt"), "given");
}

TEST_F(HashPathsTest, OnlyPathsGivenUnderTheSystemFolderAreHashedByWhereTheyLead) {
    // 0468415f hashes "\program files\notes.txt"; 1fcd60a6 hashes "\movies\clip.txt".
    MakeHostFile("Program Files/notes.txt", "given notes");
    MakeHostFile("windows/0468415f_data", "hashed notes");
    MakeHostFile("Movies/clip.txt", "given clip");
    MakeHostFile("windows/1fcd60a6_data", "hashed clip");
    ASSERT_EQ(ondrelInitializeHashPaths(u"data"), 1);

    EXPECT_EQ(Read(u"\\Program Files\\notes.txt"), "given notes");
    EXPECT_EQ(Read(u"\\Movies\\clip.txt"), "given clip");
    // The path starts under \Windows, so it is hashed, but as the resolved "\movies\clip.txt".
    EXPECT_EQ(Read(u"\\Windows\\..\\Movies\\clip.txt"), "hashed clip");
}

TEST_F(HashPathsTest, ALaterCallChangesTheSuffix) {
    MakeHostFile("windows/78f95277_first", "first");
    MakeHostFile("windows/78f95277_second", "second");
    ASSERT_EQ(ondrelInitializeHashPaths(u"first"), 1);
    EXPECT_EQ(Read(u"\\Windows\\a.txt"), "first");
    ASSERT_EQ(ondrelInitializeHashPaths(u"second"), 1);
    EXPECT_EQ(Read(u"\\Windows\\a.txt"), "second");
}

TEST_F(HashPathsTest, ANullOrTooLongSuffixChangesNothing) {
    MakeHostFile("Windows/a.txt", "given");
    MakeHostFile("windows/78f95277_data", "hashed");
    // One unit more than the longest accepted suffix, 250.
    const std::u16string tooLong(251, u'x');

    EXPECT_EQ(ondrelInitializeHashPaths(nullptr), 0);
    EXPECT_EQ(ondrelInitializeHashPaths(tooLong.c_str()), 0);
    // This needs a start without a suffix: with "data" already set, the hashed file would be read.
    EXPECT_EQ(Read(u"\\Windows\\a.txt"), "given");

    ASSERT_EQ(ondrelInitializeHashPaths(u"data"), 1);
    EXPECT_EQ(ondrelInitializeHashPaths(tooLong.c_str()), 0);
    EXPECT_EQ(ondrelInitializeHashPaths(nullptr), 0);
    EXPECT_EQ(Read(u"\\Windows\\a.txt"), "hashed");
    // The longest accepted suffix replaces "data"; no file carries it, so the next read falls back
    // to the given path.
    EXPECT_EQ(ondrelInitializeHashPaths(std::u16string(250, u'x').c_str()), 1);
    EXPECT_EQ(Read(u"\\Windows\\a.txt"), "given");
}

TEST_F(HashPathsTest, ImagesLoadFromTheirHashedNames) {
    // 65138b6e hashes "\windows\startup.png".
    const std::filesystem::path hashed = platform::GetDeviceRoot() / "windows" / "65138b6e_data";
    std::filesystem::create_directories(hashed.parent_path());
    FIBITMAP* bitmap = FreeImage_Allocate(5, 3, 24);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, hashed.c_str()));
    FreeImage_Unload(bitmap);
    ASSERT_EQ(ondrelInitializeHashPaths(u"data"), 1);

    ondrel::Image image;
    // Nothing exists at the given path itself, so only the hashed file can supply the width of 5.
    ASSERT_TRUE(image.LoadFile(u"\\Windows\\Startup.png"));
    EXPECT_EQ(image.GetWidth(), 5);
}

}  // namespace
