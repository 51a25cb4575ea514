/*
 * Checks the path helpers: splitting a path into parts, cutting off the file name, resolving a
 * value against a folder, and creating the folders a file path needs. The first three are plain
 * text operations, tested with tables of paths that mix both separators. The last one touches the
 * file system, so its tests run on a temporary device root.
 */
#include "kit/TempDeviceRoot.h"

#include "ondrel/FilePath.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bstrlib::BString;

std::string Utf8(const BString& text) { return platform::Utf16ToUtf8(text.data()); }

TEST(FilePath, SplitPath) {
    const struct {
        const char16_t* path;
        const char16_t* drive;
        const char16_t* directory;
        const char16_t* name;
        const char16_t* extension;
    } cases[] = {
        {u"C:\\a\\b\\c.txt", u"C:", u"\\a\\b\\", u"c", u"txt"},
        {u"\\a\\b.c\\d", u"", u"\\a\\b.c\\", u"d", u""},  // a dot in a folder is no extension
        {u"/a/b/c.tar.gz", u"", u"/a/b/", u"c.tar", u"gz"},
        {u"\\a/b\\c.d", u"", u"\\a/b\\", u"c", u"d"},
        {u"file.txt", u"", u"", u"file", u"txt"},
        {u"C:x.png", u"C:", u"", u"x", u"png"},
        {u"\\dir\\", u"", u"\\dir\\", u"", u""},
        {u"\\a\\.hidden", u"", u"\\a\\", u"", u"hidden"},
        {u"\\a\\b:stream.txt", u"", u"\\a\\", u"b", u""},  // parsing ends at a ':' after the drive
        {u"", u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.path));
        // Filled beforehand so that a part missing from the path must be cleared by SplitPath, not
        // just left alone.
        BString drive(u"x");
        BString directory(u"x");
        BString name(u"x");
        BString extension(u"x");
        ASSERT_TRUE(ondrel::SplitPath(c.path, &drive, &directory, &name, &extension));
        EXPECT_EQ(Utf8(drive), platform::Utf16ToUtf8(c.drive));
        EXPECT_EQ(Utf8(directory), platform::Utf16ToUtf8(c.directory));
        EXPECT_EQ(Utf8(name), platform::Utf16ToUtf8(c.name));
        EXPECT_EQ(Utf8(extension), platform::Utf16ToUtf8(c.extension));
    }
    // Each output is optional, and a call that asks for none still succeeds. A null path fails and
    // leaves the outputs as they were.
    EXPECT_TRUE(ondrel::SplitPath(u"\\a\\b.c", nullptr, nullptr, nullptr, nullptr));
    BString untouched(u"kept");
    EXPECT_FALSE(ondrel::SplitPath(nullptr, &untouched, nullptr, nullptr, nullptr));
    EXPECT_EQ(untouched, u"kept");
}

TEST(FilePath, RemoveFileSpec) {
    BString folder;
    EXPECT_TRUE(ondrel::RemoveFileSpec(u"C:\\a\\b\\c.txt", folder));
    EXPECT_EQ(folder, u"C:\\a\\b\\");
    EXPECT_TRUE(ondrel::RemoveFileSpec(u"/Storage/Movie/m.odv", folder));
    EXPECT_EQ(folder, u"/Storage/Movie/");
    EXPECT_TRUE(ondrel::RemoveFileSpec(u"file.txt", folder));
    // Without a separator there is no folder part, which counts as success with an empty result;
    // only the null path fails.
    EXPECT_EQ(folder.length(), 0);
    folder = u"kept";
    EXPECT_FALSE(ondrel::RemoveFileSpec(nullptr, folder));
    EXPECT_EQ(folder, u"kept");
}

TEST(FilePath, ResolvePath) {
    // The folder is cut after its last separator and the value appended, without a leading ".\".
    // So "\Storage\M/sub" with "a.png" gives "\Storage\M/a.png": the "sub" is treated as a file
    // name because no separator follows it. A value that starts with a separator or a drive
    // replaces the folder entirely.
    const struct {
        const char16_t* folder;
        const char16_t* value;
        const char16_t* resolved;
    } cases[] = {
        {u"\\Storage\\M\\", u".\\img\\x.png", u"\\Storage\\M\\img\\x.png"},
        {u"\\Storage\\M\\", u"img\\x.png", u"\\Storage\\M\\img\\x.png"},
        {u"\\Storage\\M\\", u"C:x.png", u"C:x.png"},
        {u"\\Storage\\M\\", u"\\Windows\\a.png", u"\\Windows\\a.png"},
        {u"\\Storage\\M\\", u"/Windows/a.png", u"/Windows/a.png"},
        {u"\\Storage\\M\\", u"", u"\\Storage\\M\\"},
        {u"\\Storage\\M\\movie.odv", u"a.png", u"\\Storage\\M\\a.png"},  // cut after the last separator
        {u"/Storage/M/", u"a.png", u"/Storage/M/a.png"},                // '/' separates as well
        {u"\\Storage\\M/sub", u"a.png", u"\\Storage\\M/a.png"},
        {u"movie.odv", u"a.png", u"a.png"},  // a folder without separator is empty
        {u"", u"x", u"x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.folder) + " + " + platform::Utf16ToUtf8(c.value));
        BString resolved;
        ondrel::ResolvePath(c.folder, c.value, resolved);
        EXPECT_EQ(Utf8(resolved), platform::Utf16ToUtf8(c.resolved));
    }
    // Folder and result are the same string here, so the folder must be read before the result
    // overwrites it.
    BString same(u"\\Storage\\M\\");
    ondrel::ResolvePath(same, u"x.png", same);
    EXPECT_EQ(same, u"\\Storage\\M\\x.png");
}

using CreateDirectoryRecursive = TempDeviceRoot;

// False both for a missing path and for a plain file, so callers that need to tell them apart
// query the attributes directly.
bool IsFolder(std::u16string_view path) {
    const auto info = platform::GetFileAttributes(path);
    return info.ok() && info->isDirectory;
}

TEST_F(CreateDirectoryRecursive, MakesEveryMissingFolderButNotTheFile) {
    // What follows the last separator is taken as the file name and isn't created, so a folder
    // path needs a trailing separator to be made whole.
    EXPECT_TRUE(ondrel::CreateDirectoryRecursive(u"\\A\\B\\C\\file.bin"));
    EXPECT_TRUE(IsFolder(u"\\A\\B\\C"));
    EXPECT_FALSE(platform::GetFileAttributes(u"\\A\\B\\C\\file.bin").ok());

    EXPECT_TRUE(ondrel::CreateDirectoryRecursive(u"\\A\\B\\C\\other.bin"));  // already there
    EXPECT_TRUE(ondrel::CreateDirectoryRecursive(u"/D/E/f.txt"));
    EXPECT_TRUE(IsFolder(u"\\D\\E"));
    // No folder is named in either of these paths, so there is nothing to create and the call
    // succeeds.
    EXPECT_TRUE(ondrel::CreateDirectoryRecursive(u"file.bin"));  // the root
    EXPECT_TRUE(ondrel::CreateDirectoryRecursive(u"\\file.bin"));
}

TEST_F(CreateDirectoryRecursive, ReportsFoldersThatCannotBeMade) {
    // The blocking file stands once as the last folder needed and once as the parent of a deeper
    // one; both must fail.
    MakeHostFile("A/blocker", "a file where a folder should go");
    EXPECT_FALSE(ondrel::CreateDirectoryRecursive(u"\\A\\blocker\\file.bin"));
    EXPECT_FALSE(ondrel::CreateDirectoryRecursive(u"\\A\\blocker\\deeper\\file.bin"));
    // Windows doesn't allow '|' in file names, so this folder has to be reported as impossible to
    // make.
    EXPECT_FALSE(ondrel::CreateDirectoryRecursive(u"\\bad|name\\file.bin"));
    EXPECT_FALSE(ondrel::CreateDirectoryRecursive(nullptr));
}

}  // namespace
