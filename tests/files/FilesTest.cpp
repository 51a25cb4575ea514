/*
 * Exercises the file layer through device paths: open files, whole-file reads, attributes,
 * folders, moves, replacement and pattern search. The tests make host files under a temporary
 * root, call the layer with paths whose case and slashes often differ from the host names, and
 * then check both the returned FileError and, where something should or should not have changed,
 * the host tree itself. Calls that yield a value return it together with an error that is None on
 * success. Within a test the steps share files and open handles, so their order matters.
 */
#include "kit/TempDeviceRoot.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::DirectoryEntry;
using platform::File;
using platform::FileAccess;
using platform::FileDisposition;
using platform::FileError;
using platform::SeekOrigin;

// Makes a single read of up to 64 bytes from the current position and moves the position on. A
// failed read gives an empty string, just like the end of the file, so callers check the open
// first and keep their texts short.
std::string ReadAll(File& file) {
    std::string text(64, '\0');
    const auto read = file.Read(text.data(), text.size());
    text.resize(read.ok() ? *read : 0);
    return text;
}

// Returns void because ASSERT needs that. A fatal failure ends this helper but not the calling
// test, and a short write is caught by comparing the count.
void WriteText(File& file, const std::string& text) {
    const auto written = file.Write(text.data(), text.size());
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(*written, text.size());
}

class Files : public TempDeviceRoot {};

TEST_F(Files, WriteThenReadBackWithSeekAndSize) {
    {
        // CreateAlways makes the file but not the folders above it.
        auto file = File::Open(u"\\Docs\\Notes.TXT", FileAccess::Write, FileDisposition::CreateAlways);
        EXPECT_EQ(file.error(), FileError::PathNotFound);  // the folder does not exist yet
    }
    MakeHostFolder("docs");
    {
        // The inner block ends the File before the content is checked on the host and the file is
        // opened again.
        auto file = File::Open(u"\\Docs\\Notes.TXT", FileAccess::Write, FileDisposition::CreateAlways);
        ASSERT_TRUE(file.ok());
        WriteText(*file, "hello, device");
        // "hello, device" has 13 characters, and the position after writing equals that count.
        EXPECT_EQ(*file->Tell(), 13u);
        EXPECT_EQ(file->Flush(), FileError::None);
    }
    // The existing folder keeps its host spelling docs, while the new file takes the case it was
    // asked for.
    EXPECT_EQ(HostContent("docs/Notes.TXT"), "hello, device");

    auto file = File::Open(u"docs/notes.txt", FileAccess::Read, FileDisposition::OpenExisting);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(*file->Size(), 13u);
    // Offset 7 lies just after "hello, ", so the read below yields "device" and leaves the
    // position at 13.
    EXPECT_EQ(*file->Seek(7, SeekOrigin::Begin), 7u);
    EXPECT_EQ(ReadAll(*file), "device");
    // Counted from the end this is 13 - 6 = 7, and the next seek goes from there to 7 - 2 = 5,
    // where ", device" begins.
    EXPECT_EQ(*file->Seek(-6, SeekOrigin::End), 7u);
    EXPECT_EQ(*file->Seek(-2, SeekOrigin::Current), 5u);
    EXPECT_EQ(ReadAll(*file), ", device");
    EXPECT_EQ(ReadAll(*file), "");  // at the end
    // A seek to before the start is refused and must not move the position, which stays at 13 from
    // the last read.
    EXPECT_EQ(file->Seek(-1, SeekOrigin::Begin).error(), FileError::NegativeSeek);
    EXPECT_EQ(*file->Tell(), 13u);
}

TEST_F(Files, DispositionsAndAppend) {
    MakeHostFile("log.txt", "one");

    // OpenExisting keeps the old content, so the first append lands after "one".
    auto append = File::Open(u"\\LOG.txt", FileAccess::Append, FileDisposition::OpenExisting);
    ASSERT_TRUE(append.ok());
    WriteText(*append, "+two");
    // Seeking an append handle succeeds, but it does not decide where the next write goes.
    ASSERT_TRUE(append->Seek(0, SeekOrigin::Begin).ok());
    WriteText(*append, "+three");  // still at the end
    // The host is read while the handle is still open and unflushed, so a write must reach the
    // host file without waiting for a flush or close.
    EXPECT_EQ(HostContent("log.txt"), "one+two+three");

    // OpenAlways makes a missing file; on the existing log.txt below it keeps the content.
    auto created = File::Open(u"\\new.log", FileAccess::Append, FileDisposition::OpenAlways);
    ASSERT_TRUE(created.ok());
    WriteText(*created, "first");
    EXPECT_EQ(HostContent("new.log"), "first");

    auto update = File::Open(u"\\log.txt", FileAccess::ReadWrite, FileDisposition::OpenAlways);
    ASSERT_TRUE(update.ok());
    ASSERT_TRUE(update->Seek(3, SeekOrigin::Begin).ok());
    // Offset 3 is the first '+' of "one+two+three". The write replaces that one character in place
    // and inserts nothing.
    WriteText(*update, "-");
    ASSERT_TRUE(update->Seek(0, SeekOrigin::Begin).ok());
    EXPECT_EQ(ReadAll(*update), "one-two+three");

    // The append and update handles on log.txt are still open; a further open that empties the
    // file is not refused because of them.
    auto truncated = File::Open(u"\\Log.Txt", FileAccess::Write, FileDisposition::CreateAlways);
    ASSERT_TRUE(truncated.ok());
    EXPECT_EQ(*truncated->Size(), 0u);
    EXPECT_EQ(HostContent("log.txt"), "");
}

// The rows separate the causes: a missing last name, a missing folder or a file used as one, a
// folder opened as a file, a path leaving the root, and a forbidden character. A POSIX host lets a
// folder be opened for reading, so the layer has to refuse that case itself.
TEST_F(Files, OpenFailures) {
    MakeHostFile("Windows/a.txt", "a");
    const struct {
        const char* name;
        std::u16string path;
        FileAccess access;
        FileDisposition disposition;
        FileError error;
    } cases[] = {
        {"missing file", u"\\Windows\\b.txt", FileAccess::Read, FileDisposition::OpenExisting,
         FileError::FileNotFound},
        {"missing folder", u"\\Nowhere\\b.txt", FileAccess::Read, FileDisposition::OpenExisting,
         FileError::PathNotFound},
        {"create in missing folder", u"\\Nowhere\\b.txt", FileAccess::Write, FileDisposition::CreateAlways,
         FileError::PathNotFound},
        {"below a file", u"\\Windows\\a.txt\\b", FileAccess::Read, FileDisposition::OpenAlways,
         FileError::PathNotFound},
        {"folder for reading", u"\\windows", FileAccess::Read, FileDisposition::OpenExisting,
         FileError::AccessDenied},
        {"folder for writing", u"\\windows", FileAccess::Write, FileDisposition::OpenAlways,
         FileError::AccessDenied},
        {"the root", u"\\", FileAccess::Read, FileDisposition::OpenExisting, FileError::AccessDenied},
        {"escape", u"\\..\\a.txt", FileAccess::Read, FileDisposition::OpenExisting, FileError::AccessDenied},
        {"bad name", u"\\Windows\\a:b", FileAccess::Write, FileDisposition::CreateAlways, FileError::InvalidName},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(File::Open(c.path, c.access, c.disposition).error(), c.error) << c.name;
    }
    // The failed opens, among them those that ask to create, must leave the existing file as it
    // was.
    EXPECT_EQ(HostContent("Windows/a.txt"), "a");
}

TEST_F(Files, HandleFailures) {
    MakeHostFile("a.txt", "abc");
    auto reader = File::Open(u"\\a.txt", FileAccess::Read, FileDisposition::OpenExisting);
    ASSERT_TRUE(reader.ok());
    // The refused write must not advance the position either, since the handle is later expected
    // to read "abc" from the start.
    EXPECT_EQ(reader->Write("x", 1).error(), FileError::AccessDenied);

    // A second handle on the same file is allowed while the first is open, and OpenExisting does
    // not empty it.
    auto writer = File::Open(u"\\a.txt", FileAccess::Write, FileDisposition::OpenExisting);
    ASSERT_TRUE(writer.ok());
    char byte = 0;
    EXPECT_EQ(writer->Read(&byte, 1).error(), FileError::AccessDenied);

    // Moving passes the open handle on. The source must end up without one and answer
    // InvalidHandle, which the calls below on the moved-from reader check.
    File moved = std::move(*reader);
    EXPECT_EQ(ReadAll(moved), "abc");
    EXPECT_EQ(reader->Read(&byte, 1).error(), FileError::InvalidHandle);
    EXPECT_EQ(reader->Size().error(), FileError::InvalidHandle);
    EXPECT_EQ(reader->Flush(), FileError::InvalidHandle);
    EXPECT_EQ(HostContent("a.txt"), "abc");
}

TEST_F(Files, ReadWholeFile) {
    // The length of 10 is given because the text holds zero bytes; without it the string would end
    // after the first three.
    std::string binary("\xFF\xFE<\0r\0/\0>\0", 10);
    MakeHostFile("Windows/parvel.xml", binary);
    MakeHostFile("empty.bin");
    // Large enough that a reader which stops after a first partial read would show up in the size.
    MakeHostFile("big.bin", std::string(200000, 'x'));

    // The bytes come back unchanged, with the leading FF FE and the zeros, so no text conversion
    // may take place.
    EXPECT_EQ(*platform::ReadWholeFile(u"\\windows\\PARVEL.XML"), std::vector<std::uint8_t>(binary.begin(), binary.end()));
    EXPECT_TRUE(platform::ReadWholeFile(u"\\empty.bin")->empty());
    EXPECT_EQ(platform::ReadWholeFile(u"\\big.bin")->size(), 200000u);
    EXPECT_EQ(platform::ReadWholeFile(u"\\windows\\missing.xml").error(), FileError::FileNotFound);
    EXPECT_EQ(platform::ReadWholeFile(u"\\windows").error(), FileError::AccessDenied);
}

// A folder reports size 0 whatever the host says about it. In the rows that expect an error, the
// last two values are placeholders that are not compared.
TEST_F(Files, Attributes) {
    MakeHostFile("Windows/a.txt", "12345");
    const struct {
        std::u16string path;
        FileError error;
        bool isDirectory;
        std::uint64_t size;
    } cases[] = {
        {u"\\WINDOWS\\A.TXT", FileError::None, false, 5},
        {u"\\windows", FileError::None, true, 0},
        {u"\\", FileError::None, true, 0},
        {u"\\windows\\b.txt", FileError::FileNotFound, false, 0},
        {u"\\other\\b.txt", FileError::PathNotFound, false, 0},
        {u"\\windows\\a.txt\\b", FileError::PathNotFound, false, 0},
    };
    for (const auto& c : cases) {
        const auto info = platform::GetFileAttributes(c.path);
        // error() is None on success, so this one comparison serves both kinds of row. The fields
        // are read only when there is a value.
        EXPECT_EQ(info.error(), c.error) << platform::Utf16ToUtf8(c.path);
        if (info.ok()) {
            EXPECT_EQ(info->isDirectory, c.isDirectory) << platform::Utf16ToUtf8(c.path);
            EXPECT_EQ(info->size, c.size) << platform::Utf16ToUtf8(c.path);
        }
    }
}

TEST_F(Files, CreateAndRemoveFolders) {
    MakeHostFile("Windows/a.txt");
    // The folder in the path is matched without case, so Fonts lands in the existing Windows and
    // no second folder is made.
    EXPECT_EQ(platform::CreateDirectory(u"\\windows\\Fonts"), FileError::None);
    EXPECT_TRUE(std::filesystem::is_directory(root() / "Windows/Fonts"));  // new names keep their case
    EXPECT_EQ(platform::CreateDirectory(u"\\WINDOWS\\FONTS"), FileError::AlreadyExists);
    // A file under the wanted name blocks the new folder just as a folder would.
    EXPECT_EQ(platform::CreateDirectory(u"\\windows\\a.txt"), FileError::AlreadyExists);
    EXPECT_EQ(platform::CreateDirectory(u"\\"), FileError::AlreadyExists);
    EXPECT_EQ(platform::CreateDirectory(u"\\A\\B"), FileError::PathNotFound);  // one level only
    EXPECT_FALSE(std::filesystem::exists(root() / "A"));

    // Windows still holds a.txt and Fonts; a folder must be empty before it can go.
    EXPECT_EQ(platform::RemoveDirectory(u"\\windows"), FileError::DirNotEmpty);
    EXPECT_EQ(platform::RemoveDirectory(u"\\windows\\a.txt"), FileError::Directory);
    EXPECT_EQ(platform::RemoveDirectory(u"\\windows\\none"), FileError::FileNotFound);
    EXPECT_EQ(platform::RemoveDirectory(u"\\none\\none"), FileError::PathNotFound);
    EXPECT_EQ(platform::RemoveDirectory(u"\\"), FileError::AccessDenied);
    // Fonts is empty, so it can be removed, and the caseless match finds it under this spelling.
    EXPECT_EQ(platform::RemoveDirectory(u"\\Windows\\FONTS"), FileError::None);
    EXPECT_FALSE(std::filesystem::exists(root() / "Windows/Fonts"));
}

TEST_F(Files, DeleteFiles) {
    MakeHostFile("Windows/A.txt");
    // Folders and the root are refused here; folders have their own call, RemoveDirectory.
    EXPECT_EQ(platform::DeleteFile(u"\\windows"), FileError::AccessDenied);
    EXPECT_EQ(platform::DeleteFile(u"\\"), FileError::AccessDenied);
    EXPECT_EQ(platform::DeleteFile(u"\\windows\\b.txt"), FileError::FileNotFound);
    EXPECT_EQ(platform::DeleteFile(u"\\none\\b.txt"), FileError::PathNotFound);
    EXPECT_EQ(platform::DeleteFile(u"\\windows\\a.TXT"), FileError::None);
    EXPECT_FALSE(std::filesystem::exists(root() / "Windows/A.txt"));
    EXPECT_EQ(platform::DeleteFile(u"\\windows\\a.TXT"), FileError::FileNotFound);
}

TEST_F(Files, MoveAndRename) {
    MakeHostFile("Windows/a.txt", "a");
    MakeHostFile("Windows/b.txt", "b");
    MakeHostFolder("Backup");

    // B.txt finds the existing b.txt without case. A POSIX rename would silently replace it, so
    // the move has to refuse an existing target itself.
    EXPECT_EQ(platform::MoveFile(u"\\windows\\A.TXT", u"\\windows\\B.txt"), FileError::AlreadyExists);
    EXPECT_EQ(platform::MoveFile(u"\\windows\\none.txt", u"\\windows\\c.txt"), FileError::FileNotFound);
    EXPECT_EQ(platform::MoveFile(u"\\windows\\a.txt", u"\\nowhere\\a.txt"), FileError::PathNotFound);
    EXPECT_EQ(platform::MoveFile(u"\\windows", u"\\"), FileError::AccessDenied);
    // After the four refused moves both files must still be in place with their own content.
    EXPECT_EQ(HostContent("Windows/a.txt"), "a");
    EXPECT_EQ(HostContent("Windows/b.txt"), "b");

    // The existing folder is matched without case and keeps its name Backup, while the new file
    // takes the spelling Saved.txt from the target path.
    EXPECT_EQ(platform::MoveFile(u"\\windows\\a.txt", u"\\BACKUP\\Saved.txt"), FileError::None);
    EXPECT_EQ(HostContent("Backup/Saved.txt"), "a");
    EXPECT_FALSE(std::filesystem::exists(root() / "Windows/a.txt"));

    // The caseless lookup of the target finds the source itself. That must not count as
    // AlreadyExists, and the file must take the new spelling.
    EXPECT_EQ(platform::MoveFile(u"\\backup\\saved.txt", u"\\Backup\\SAVED.TXT"), FileError::None);  // case only
    EXPECT_TRUE(std::filesystem::exists(root() / "Backup/SAVED.TXT"));
    EXPECT_FALSE(std::filesystem::exists(root() / "Backup/Saved.txt"));
    EXPECT_EQ(platform::MoveFile(u"\\backup\\SAVED.TXT", u"\\Backup\\SAVED.TXT"), FileError::None);  // itself
    EXPECT_TRUE(std::filesystem::exists(root() / "Backup/SAVED.TXT"));

    // The target's last component is new and its parent exists, so the whole folder goes there
    // with its content.
    EXPECT_EQ(platform::MoveFile(u"\\backup", u"\\windows\\old"), FileError::None);  // folders move too
    EXPECT_EQ(HostContent("Windows/old/SAVED.TXT"), "a");
}

TEST_F(Files, ReplaceFileMovesOverAnExistingFile) {
    MakeHostFile("Windows/new.tmp", "new");
    MakeHostFile("Windows/Photo.jpg", "old");
    MakeHostFolder("Windows/Folder");

    // The refused calls come first: a missing source, a folder as target, a folder as source and
    // the root as target. None of them may touch Photo.jpg.
    EXPECT_EQ(platform::ReplaceFile(u"\\windows\\none.tmp", u"\\windows\\photo.jpg"), FileError::FileNotFound);
    EXPECT_EQ(platform::ReplaceFile(u"\\windows\\new.tmp", u"\\windows\\folder"), FileError::AccessDenied);
    EXPECT_EQ(platform::ReplaceFile(u"\\windows\\folder", u"\\windows\\x"), FileError::AccessDenied);
    EXPECT_EQ(platform::ReplaceFile(u"\\windows\\new.tmp", u"\\"), FileError::AccessDenied);
    EXPECT_EQ(HostContent("Windows/Photo.jpg"), "old");

    // The target is found without case and replaced; the source is gone.
    EXPECT_EQ(platform::ReplaceFile(u"\\windows\\new.tmp", u"\\WINDOWS\\photo.JPG"), FileError::None);
    // The replaced file keeps its host spelling Photo.jpg, not the photo.JPG of the call; a
    // case-only MoveFile, by contrast, takes the new spelling.
    EXPECT_EQ(HostContent("Windows/Photo.jpg"), "new");
    EXPECT_FALSE(std::filesystem::exists(root() / "Windows/new.tmp"));
    // A missing target is simply made.
    MakeHostFile("Windows/other.tmp", "other");
    EXPECT_EQ(platform::ReplaceFile(u"\\windows\\other.tmp", u"\\windows\\Fresh.jpg"), FileError::None);
    EXPECT_EQ(HostContent("Windows/Fresh.jpg"), "other");
}

// Keeps the order of the entries, so comparing the names also checks how the listing is sorted.
std::vector<std::u16string> Names(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::u16string> names;
    for (const DirectoryEntry& entry : entries) names.push_back(entry.name);
    return names;
}

TEST_F(Files, FindFilesMatchesPatternsWithoutCase) {
    MakeHostFile("Windows/b.TXT", "bb");
    MakeHostFile("Windows/a.txt", "a");
    MakeHostFile("Windows/Ab.txt.bak");
    MakeHostFile("Windows/c.png");
    MakeHostFile("Windows/Start Menu/Programs/x.lnk");
    MakeHostFile("top.txt");

    // Names come back sorted without regard to case, files and folders mixed: a.txt stands before
    // Ab.txt.bak because '.' sorts before 'b'. "?" takes exactly one character, so "?.*" leaves
    // out Ab.txt.bak, and "*t*t*" needs two t's, which "Start" has and c.png lacks. A search lists
    // one level: "\windows\start menu\*" gives Programs and not the x.lnk below it.
    const struct {
        std::u16string pattern;
        std::vector<std::u16string> names;
    } cases[] = {
        {u"\\Windows\\*", {u"a.txt", u"Ab.txt.bak", u"b.TXT", u"c.png", u"Start Menu"}},
        {u"\\WINDOWS\\*.txt", {u"a.txt", u"b.TXT"}},
        {u"/windows/A*", {u"a.txt", u"Ab.txt.bak"}},
        {u"\\windows\\?.*", {u"a.txt", u"b.TXT", u"c.png"}},
        {u"\\windows\\*t*t*", {u"a.txt", u"Ab.txt.bak", u"b.TXT", u"Start Menu"}},
        {u"\\windows\\C.PNG", {u"c.png"}},
        {u"\\windows\\start menu\\*", {u"Programs"}},
        {u"*.txt", {u"top.txt"}},
        {u"\\*.txt", {u"top.txt"}},
    };
    for (const auto& c : cases) {
        const auto found = platform::FindFiles(c.pattern);
        ASSERT_TRUE(found.ok()) << platform::Utf16ToUtf8(c.pattern);
        EXPECT_EQ(Names(*found), c.names) << platform::Utf16ToUtf8(c.pattern);
    }

    const auto all = platform::FindFiles(u"\\Windows\\*");
    ASSERT_TRUE(all.ok());
    // The indexes follow the sorted order of the first row above: 0 is a.txt, 2 is b.TXT with its
    // two bytes, and 4 is the folder Start Menu.
    EXPECT_FALSE((*all)[0].isDirectory);
    EXPECT_EQ((*all)[2].size, 2u);
    EXPECT_TRUE((*all)[4].isDirectory);

    // No match in an existing folder is FileNotFound. A folder part that is missing, or that is
    // really a file, is PathNotFound.
    EXPECT_EQ(platform::FindFiles(u"\\windows\\*.jpg").error(), FileError::FileNotFound);
    EXPECT_EQ(platform::FindFiles(u"\\nowhere\\*").error(), FileError::PathNotFound);
    EXPECT_EQ(platform::FindFiles(u"\\top.txt\\*").error(), FileError::PathNotFound);
    EXPECT_EQ(platform::FindFiles(u"\\..\\*").error(), FileError::AccessDenied);
}

TEST_F(Files, HashedNamesStandInForTheGivenPath) {
    MakeHostFile("windows/0000beef_data", "hashed");
    // Home.movie does not exist on the host, so the calls below can succeed only through the name
    // returned here.
    platform::SetPathRedirection([](std::u16string_view path) -> std::optional<std::u16string> {
        if (path == u"\\Windows\\Home.movie") return u"\\windows\\0000beef_data";
        return std::nullopt;
    });
    const auto bytes = platform::ReadWholeFile(u"\\Windows\\Home.movie");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hashed");
    // The attribute query must follow the redirection as the read does, or a file could be
    // readable and yet reported missing.
    EXPECT_TRUE(platform::GetFileAttributes(u"\\Windows\\Home.movie").ok());
    EXPECT_EQ(platform::GetFileAttributes(u"\\Windows\\Other.movie").error(), FileError::FileNotFound);
}

}  // namespace
