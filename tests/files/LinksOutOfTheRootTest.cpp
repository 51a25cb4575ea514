// Symbolic links inside the device root: those that stay under it are followed, those that lead out of it (or
// nowhere) are refused by every operation of the file layer, and nothing outside changes.

#include "RootWithOutside.h"

#include "platform/DevicePath.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::FileAccess;
using platform::FileDisposition;
using platform::FileError;

// Six links sit at the top of the root: four point into the outside folder, one of them at a file
// that does not exist, and two point back to Windows. The tests reach them by device path and
// check the result on the host.
class LinksOutOfTheRoot : public RootWithOutside {
protected:
    void SetUp() override {
        // Has to run first, since it sets up the root and outside_, which the lines below build
        // on.
        RootWithOutside::SetUp();
        fs::create_directories(outside_ / "folder");
        std::ofstream(outside_ / "secret.txt") << "secret";
        MakeHostFile("Windows/a.txt", "inside");
        fs::create_directory_symlink(outside_, root() / "out");
        // A relative target is resolved from the folder holding the link. That folder is the root,
        // so ".." gives its parent, where the outside folder lies.
        fs::create_directory_symlink("../" + outside_.filename().string(), root() / "rel");
        fs::create_symlink(outside_ / "secret.txt", root() / "secret.txt");
        // missing.txt is not created, so opening this link with a disposition that creates files
        // would make one outside if the link were followed.
        fs::create_symlink(outside_ / "missing.txt", root() / "dangling.txt");
        fs::create_directory_symlink(root() / "Windows", root() / "inside");
        fs::create_directory_symlink("Windows", root() / "sideways");
    }
};

// Reduces an open to its error code, with None for success, so that opens fit the same table as
// the operations that return a FileError themselves.
FileError OpenError(std::u16string_view path, FileAccess access, FileDisposition disposition) {
    const auto file = platform::File::Open(path, access, disposition);
    return file ? FileError::None : file.error();
}

TEST_F(LinksOutOfTheRoot, EveryOperationRefusesThemAndNothingOutsideChanges) {
    // Taken before any operation runs, as the reference for the comparison at the end.
    const auto before = Outside();
    // The operations are stored as functions and run only in the loop below, after the snapshot.
    // They share one set of links and files, so an operation that wrongly succeeds can also
    // disturb the cases after it; the name printed with each failure tells them apart.
    const struct {
        const char* name;
        std::function<FileError()> operation;
    } cases[] = {
        {"read through a folder link",
         [] { return platform::ReadWholeFile(u"\\out\\secret.txt").error(); }},
        {"read through a relative folder link",
         [] { return platform::ReadWholeFile(u"\\rel\\secret.txt").error(); }},
        {"read through a folder link, other case", [] { return platform::ReadWholeFile(u"\\OUT\\Secret.TXT").error(); }},
        {"read a file link", [] { return platform::ReadWholeFile(u"\\secret.txt").error(); }},
        {"attributes", [] { return platform::GetFileAttributes(u"\\out\\secret.txt").error(); }},
        {"write", [] { return OpenError(u"\\out\\secret.txt", FileAccess::Write, FileDisposition::OpenExisting); }},
        {"write a file link", [] { return OpenError(u"\\secret.txt", FileAccess::Write, FileDisposition::CreateAlways); }},
        {"create a file", [] { return OpenError(u"\\out\\new.txt", FileAccess::Write, FileDisposition::CreateAlways); }},
        {"create through a dangling link",
         [] { return OpenError(u"\\dangling.txt", FileAccess::Write, FileDisposition::OpenAlways); }},
        {"create a folder", [] { return platform::CreateDirectory(u"\\out\\new"); }},
        {"create a folder below a missing one", [] { return platform::CreateDirectory(u"\\rel\\folder\\new"); }},
        {"delete", [] { return platform::DeleteFile(u"\\out\\secret.txt"); }},
        {"remove a folder", [] { return platform::RemoveDirectory(u"\\out\\folder"); }},
        {"move out", [] { return platform::MoveFile(u"\\Windows\\a.txt", u"\\out\\a.txt"); }},
        {"move in", [] { return platform::MoveFile(u"\\out\\secret.txt", u"\\Windows\\b.txt"); }},
        {"replace", [] { return platform::ReplaceFile(u"\\Windows\\a.txt", u"\\out\\secret.txt"); }},
        {"list", [] { return platform::FindFiles(u"\\out\\*").error(); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.operation(), FileError::AccessDenied) << c.name;
    }
    // The map holds names and contents, so a file created, deleted or rewritten outside shows up
    // here even if the operation reported AccessDenied.
    EXPECT_EQ(Outside(), before);
    // The refused move and replace both name this file, which must keep its place and its content.
    EXPECT_EQ(HostContent("Windows/a.txt"), "inside");
}

TEST_F(LinksOutOfTheRoot, LinksThatStayUnderTheRootAreFollowed) {
    // Covers an absolute link, the same link with both link and file name in another case, and a
    // relative link.
    for (const char16_t* path : {u"\\inside\\a.txt", u"\\INSIDE\\A.TXT", u"\\sideways\\a.txt"}) {
        const auto bytes = platform::ReadWholeFile(path);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "inside");
    }
    // A change made through a link must land in the real folder: \inside\made appears as
    // Windows/made.
    EXPECT_EQ(platform::CreateDirectory(u"\\inside\\made"), FileError::None);
    EXPECT_TRUE(fs::is_directory(root() / "Windows/made"));
    // Comes after the reads, because it removes the file that all three paths lead to.
    EXPECT_EQ(platform::DeleteFile(u"\\sideways\\a.txt"), FileError::None);
    EXPECT_FALSE(fs::exists(root() / "Windows/a.txt"));
}

// A listing names every entry but describes a link only by what it reaches under the root: nothing is told of
// a place outside (the outside file's size, the outside folder).
TEST_F(LinksOutOfTheRoot, AListingTellsNothingOfWhatLiesOutside) {
    const auto entries = platform::FindFiles(u"\\*");
    ASSERT_TRUE(entries);
    std::map<std::u16string, std::pair<bool, std::uint64_t>> listed;
    for (const auto& entry : *entries) listed[entry.name] = {entry.isDirectory, entry.size};
    // Even "out" and "rel", which lead to folders, must be listed as non-folders of size 0. For
    // secret.txt a size of 6 would give away the length of the outside file.
    const std::pair<bool, std::uint64_t> unknown{false, 0};
    const std::pair<bool, std::uint64_t> folder{true, 0};
    // at() throws for a name that is not there, so a link left out of the listing fails the test
    // too.
    EXPECT_EQ(listed.at(u"out"), unknown);
    EXPECT_EQ(listed.at(u"rel"), unknown);
    EXPECT_EQ(listed.at(u"secret.txt"), unknown);
    EXPECT_EQ(listed.at(u"dangling.txt"), unknown);
    EXPECT_EQ(listed.at(u"inside"), folder);
    EXPECT_EQ(listed.at(u"sideways"), folder);
}

}  // namespace
