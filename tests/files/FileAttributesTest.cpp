// Read-only and hidden files, the last-write time and the replacing move across file systems.

#include "kit/ScopedDeviceRoot.h"
#include "kit/TempDeviceRoot.h"

#include "platform/FileAttributes.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::DWORD;
using platform::FILE_ATTRIBUTE_DIRECTORY;
using platform::FILE_ATTRIBUTE_HIDDEN;
using platform::FILE_ATTRIBUTE_NORMAL;
using platform::FILE_ATTRIBUTE_READONLY;
using platform::FileError;

class FileAttributes : public TempDeviceRoot {
protected:
    // An error becomes a value with all bits set, which no expectation here uses, so a failed call
    // shows up as a plain mismatch and the missing value is never dereferenced.
    DWORD Bits(std::u16string_view path) {
        const auto bits = platform::GetFileAttributeBits(path);
        return bits.ok() ? *bits : 0xFFFFFFFFu;
    }
};

TEST_F(FileAttributes, ReadOnlyIsTheHostWriteBitsAndRefusesDeleteAndWriting) {
    MakeHostFile("a.txt", "kept");
    EXPECT_EQ(Bits(u"\\A.TXT"), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(platform::SetFileAttributes(u"\\a.txt", FILE_ATTRIBUTE_READONLY), FileError::None);
    struct stat info {};
    ASSERT_EQ(::stat((root() / "a.txt").c_str(), &info), 0);
    // The mask 0222 covers the write bits of owner, group and others; read-only means that all
    // three are cleared.
    EXPECT_EQ(info.st_mode & 0222, 0u);
    EXPECT_EQ(Bits(u"\\a.txt"), FILE_ATTRIBUTE_READONLY);

    // A POSIX host decides deletion by the permissions of the folder, not of the file, so the file
    // layer must check the read-only state itself.
    EXPECT_EQ(platform::DeleteFile(u"\\a.txt"), FileError::AccessDenied);
    EXPECT_EQ(platform::File::Open(u"\\a.txt", platform::FileAccess::Write, platform::FileDisposition::CreateAlways)
                  .error(),
              FileError::AccessDenied);
    EXPECT_EQ(HostContent("a.txt"), "kept");  // not emptied by the refused open
    EXPECT_TRUE(platform::File::Open(u"\\a.txt", platform::FileAccess::Read, platform::FileDisposition::OpenExisting).ok());

    // Setting the normal attribute gives the write permission back, which is why the delete below
    // now succeeds.
    ASSERT_EQ(platform::SetFileAttributes(u"\\a.txt", FILE_ATTRIBUTE_NORMAL), FileError::None);
    EXPECT_EQ(Bits(u"\\a.txt"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(platform::DeleteFile(u"\\a.txt"), FileError::None);
}

// The host has no hidden bit, so the marks live in a table file at the device root, and moving,
// replacing, deleting and removing must each bring that table up to date. The steps build on one
// another.
TEST_F(FileAttributes, HiddenIsKeptAsideNeverListedAndFollowsMovesAndDeletes) {
    MakeHostFile("docs/h.txt");
    MakeHostFile("docs/other.txt");
    MakeHostFolder("folder");
    // The mark is set through one spelling and read back through another, so it must belong to the
    // file found and not to the text of the path.
    ASSERT_EQ(platform::SetFileAttributes(u"\\Docs\\H.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              FileError::None);
    ASSERT_EQ(platform::SetFileAttributes(u"\\folder", FILE_ATTRIBUTE_HIDDEN), FileError::None);
    // The comparison is exact: the normal attribute is not reported together with others.
    EXPECT_EQ(Bits(u"\\docs\\h.txt"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Bits(u"\\folder"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(Bits(u"\\docs\\other.txt"), FILE_ATTRIBUTE_NORMAL);

    // The side table lives at the root but no listing shows it.
    const auto rootEntries = platform::FindFiles(u"\\*");
    ASSERT_TRUE(rootEntries.ok());
    // The folder holds three entries on the host at this point: docs, folder and the table.
    ASSERT_EQ(rootEntries->size(), 2u);
    EXPECT_EQ((*rootEntries)[0].name, u"docs");
    EXPECT_EQ((*rootEntries)[1].name, u"folder");

    // The hidden mark has to move to the new name and also leave the old one. If it stayed behind,
    // the fresh h.txt made below would be born hidden.
    ASSERT_EQ(platform::MoveFile(u"\\docs\\h.txt", u"\\docs\\moved.txt"), FileError::None);
    EXPECT_EQ(Bits(u"\\docs\\moved.txt"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    MakeHostFile("docs/h.txt");  // a new file under the old name is not hidden
    EXPECT_EQ(Bits(u"\\docs\\h.txt"), FILE_ATTRIBUTE_NORMAL);

    // A replaced target takes the source's attributes.
    ASSERT_EQ(platform::ReplaceFile(u"\\docs\\h.txt", u"\\docs\\moved.txt"), FileError::None);
    // The old moved.txt was hidden and read-only. The replacement goes through all the same, and
    // both attributes go with the old file.
    EXPECT_EQ(Bits(u"\\docs\\moved.txt"), FILE_ATTRIBUTE_NORMAL);

    // Deleting must drop the mark too, or the file made again under this name would inherit it.
    ASSERT_EQ(platform::SetFileAttributes(u"\\docs\\other.txt", FILE_ATTRIBUTE_HIDDEN), FileError::None);
    ASSERT_EQ(platform::DeleteFile(u"\\docs\\other.txt"), FileError::None);
    MakeHostFile("docs/other.txt");
    EXPECT_EQ(Bits(u"\\docs\\other.txt"), FILE_ATTRIBUTE_NORMAL);

    // The other marks are gone by now, so this folder holds the last one. Removing it must delete
    // the table file itself and not leave an empty one.
    ASSERT_EQ(platform::RemoveDirectory(u"\\folder"), FileError::None);
    EXPECT_FALSE(std::filesystem::exists(root() / ".parvel-hidden"));  // nothing is hidden any more
}

// The hidden marks are read once and kept while the table file stays as it was; a table that another program
// rewrites or removes, or the table of another device root, is read again.
TEST_F(FileAttributes, HiddenMarksFollowTheTableFileAsItChanges) {
    MakeHostFile("a.txt");
    MakeHostFile("b.txt");
    ASSERT_EQ(platform::SetFileAttributes(u"\\a.txt", FILE_ATTRIBUTE_HIDDEN), FileError::None);
    // These two reads load the marks, so the steps below start with a kept copy that the first
    // outside change makes stale.
    EXPECT_EQ(Bits(u"\\a.txt"), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(Bits(u"\\b.txt"), FILE_ATTRIBUTE_NORMAL);

    // Each step changes the table and names the bits expected for both files afterwards. The steps
    // run in order on the same table, so moving one changes what the next begins with.
    struct Step {
        const char* change;
        std::function<void()> make;
        DWORD a;
        DWORD b;
    };
    const std::vector<Step> steps{
        {"another program adds a name in place", [&] { MakeHostFile(".parvel-hidden", "a.txt\nb.txt\n"); },
         FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},
        {"another program removes the table", [&] { std::filesystem::remove(root() / ".parvel-hidden"); },
         FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL},
        {"another program writes a new table", [&] { MakeHostFile(".parvel-hidden", "b.txt\n"); },
         FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_HIDDEN},
        {"we unmark through the table just read",
         [&] { ASSERT_EQ(platform::SetFileAttributes(u"\\b.txt", FILE_ATTRIBUTE_NORMAL), FileError::None); },
         FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        // The change runs here and not when the list is built. A failed ASSERT inside the lambda
        // leaves just the lambda, so the checks below still run.
        step.make();
        EXPECT_EQ(Bits(u"\\a.txt"), step.a);
        EXPECT_EQ(Bits(u"\\b.txt"), step.b);
    }

    // Another device root has a table of its own.
    ASSERT_EQ(platform::SetFileAttributes(u"\\a.txt", FILE_ATTRIBUTE_HIDDEN), FileError::None);
    {
        // The new root has a file with the same device path as the marked one. If marks were kept
        // by device path alone, without regard to the root, it would appear hidden.
        const testkit::ScopedDeviceRoot other;
        std::ofstream(other.path() / "a.txt");
        EXPECT_EQ(Bits(u"\\a.txt"), FILE_ATTRIBUTE_NORMAL);
    }
    // The root is set again by hand, so the last check does not depend on what the closing scope
    // leaves behind.
    platform::SetDeviceRoot(root());
    EXPECT_EQ(Bits(u"\\a.txt"), FILE_ATTRIBUTE_HIDDEN);
}

// The error tells which part is missing: a missing last name in an existing folder is
// FileNotFound, a missing folder before it is PathNotFound.
TEST_F(FileAttributes, MissingNamesReportFileOrPathNotFound) {
    EXPECT_EQ(platform::GetFileAttributeBits(u"\\none.txt").error(), FileError::FileNotFound);
    EXPECT_EQ(platform::GetFileAttributeBits(u"\\nofolder\\none.txt").error(), FileError::PathNotFound);
    EXPECT_EQ(platform::SetFileAttributes(u"\\none.txt", FILE_ATTRIBUTE_HIDDEN), FileError::FileNotFound);
    EXPECT_EQ(platform::GetFileLastWriteTime(u"\\nofolder\\x").error(), FileError::PathNotFound);
}

TEST_F(FileAttributes, LastWriteTimeIsAFileTime) {
    MakeHostFile("t.txt");
    // 2001-09-09 01:46:40 UTC plus a quarter second.
    const struct timespec times[2] = {{1000000000, 250000000}, {1000000000, 250000000}};
    // utimensat takes the access time first and the modification time second; both are the same
    // here.
    ASSERT_EQ(::utimensat(AT_FDCWD, (root() / "t.txt").c_str(), times, 0), 0);
    const auto written = platform::GetFileLastWriteTime(u"\\t.txt");
    ASSERT_TRUE(written.ok());
    // A file time counts 100 ns units from 1601, and 11644473600 is the number of seconds from
    // there to 1970. The quarter second is 250000000 ns / 100 = 2500000 units.
    EXPECT_EQ(platform::FileTimeToUInt64(*written), (1000000000ULL + 11644473600ULL) * 10000000ULL + 2500000ULL);
}

TEST_F(FileAttributes, SetLastWriteTimeReadsBackByPathAndByOpenFile) {
    MakeHostFile("t.txt", "x");
    // 100 ns units are kept exactly (2001 and 1990).
    for (const std::uint64_t units : {(1000000000ULL + 11644473600ULL) * 10000000ULL + 1234567ULL,
                                      (631152000ULL + 11644473600ULL) * 10000000ULL + 9999999ULL}) {
        // The fractions are chosen to expose rounding: 1234567 units are 123456700 ns, and 9999999
        // units are one short of a full second, so rounding up would spill into the next one.
        const platform::FILETIME time = platform::UInt64ToFileTime(units);
        ASSERT_EQ(platform::SetFileLastWriteTime(u"\\T.TXT", time), FileError::None);
        const auto byPath = platform::GetFileLastWriteTime(u"\\t.txt");
        ASSERT_TRUE(byPath.ok());
        EXPECT_EQ(platform::FileTimeToUInt64(*byPath), units);
        // Opening for reading must leave the last-write time alone, so the open file has to report
        // the same units as the path did.
        auto file = platform::File::Open(u"\\t.txt", platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
        ASSERT_TRUE(file.ok());
        const auto byFile = file->LastWriteTime();
        ASSERT_TRUE(byFile.ok());
        EXPECT_EQ(platform::FileTimeToUInt64(*byFile), units);
    }
    EXPECT_EQ(platform::SetFileLastWriteTime(u"\\none.txt", platform::FILETIME{}), FileError::FileNotFound);
}

// A memory file system mounted inside the root for as long as the object lives (a link to one outside would be
// refused by the file layer). Mounting needs the privilege to; without it the folder stays on the root's.
class MountedMemoryFolder {
public:
    explicit MountedMemoryFolder(const std::filesystem::path& folder) : folder_(folder) {
        // The mount point must exist before mount is called.
        std::filesystem::create_directories(folder);
        // A failed mount is recorded and not thrown, so the test can decide to skip.
        mounted_ = ::mount("parvel-card", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~MountedMemoryFolder() {
        // MNT_DETACH takes the mount out of the tree at once, even while something in it is still
        // in use.
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    // A copy would detach the folder when it ended, while the original still counted on it.
    MountedMemoryFolder(const MountedMemoryFolder&) = delete;
    MountedMemoryFolder& operator=(const MountedMemoryFolder&) = delete;
    bool mounted() const { return mounted_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

TEST_F(FileAttributes, ReplacingMoveAcrossFileSystemsCopiesThenRenames) {
    // Mounted before the card's file is made, because a mount hides what its folder held before.
    // As a local it is also gone before the fixture's TearDown runs.
    const MountedMemoryFolder card(root() / "card");
    // Without the mount both paths lie on one file system, where a plain rename is enough and the
    // copying would not be tested.
    if (!card.mounted()) GTEST_SKIP() << "no second file system: mounting one needs the privilege to";
    MakeHostFile("card/new.txt", "new");
    MakeHostFile("old.txt", "old");
    // A host rename cannot cross file systems, so the content has to be copied to the target's
    // side and the source removed afterwards. The next two checks look at both ends.
    EXPECT_EQ(platform::ReplaceFile(u"\\card\\new.txt", u"\\old.txt"), FileError::None);
    EXPECT_EQ(HostContent("old.txt"), "new");
    EXPECT_FALSE(std::filesystem::exists(root() / "card/new.txt"));
    // A search without matches is an error, FileNotFound, and not an empty list.
    EXPECT_EQ(platform::FindFiles(u"\\.old*").error(), FileError::FileNotFound);  // no temporary copy left
}

}  // namespace
