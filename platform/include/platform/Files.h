#pragma once
// The file layer: every file the system reads or writes is named by a device path (see DevicePath.h) and
// reached through these functions. Nothing throws; failures carry the platform's error numbers.

#include "platform/DevicePath.h"
#include "platform/WallClock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileAccess {
    Read,
    Write,
    ReadWrite,
    Append,  // write only; every write goes to the end of the file
};

enum class FileDisposition {
    OpenExisting,  // fails when the file is missing
    OpenAlways,    // opens the file, creating it empty when missing
    CreateAlways,  // creates the file, emptying one that exists
};

enum class SeekOrigin { Begin, Current, End };

// An open file; closed when destroyed. A moved-from File fails every operation with InvalidHandle.
class File {
public:
    // Opens a file; a folder, or a read-only file (FileAttributes.h) for writing, cannot be opened (AccessDenied).
    static FileResult<File> Open(std::u16string_view devicePath, FileAccess access, FileDisposition disposition);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // Reads up to count bytes at the current position; fewer only at the end of the file (0 there).
    FileResult<std::size_t> Read(void* buffer, std::size_t count);
    // Writes all count bytes at the current position (at the end for FileAccess::Append).
    FileResult<std::size_t> Write(const void* buffer, std::size_t count);
    // Moves the position; returns the new one. A position before the start fails with NegativeSeek.
    FileResult<std::uint64_t> Seek(std::int64_t offset, SeekOrigin origin);
    FileResult<std::uint64_t> Tell() const;
    FileResult<std::uint64_t> Size() const;
    // The time of the open file's last write (UTC), as the platform's GetFileTime gives it.
    FileResult<FILETIME> LastWriteTime() const;
    // Writes what the system holds of the file through to the storage.
    FileError Flush();

private:
    explicit File(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

struct FileInfo {
    bool isDirectory = false;
    std::uint64_t size = 0;  // 0 for folders
};

struct DirectoryEntry {
    std::u16string name;
    bool isDirectory = false;
    std::uint64_t size = 0;  // 0 for folders
};

// The whole content of a file.
FileResult<std::vector<std::uint8_t>> ReadWholeFile(std::u16string_view devicePath);

// Whether a file or folder exists (FileNotFound, or PathNotFound when its folder is missing), and what it is.
FileResult<FileInfo> GetFileAttributes(std::u16string_view devicePath);

// Creates one folder: AlreadyExists when the name exists, PathNotFound when its parent is missing.
FileError CreateDirectory(std::u16string_view devicePath);

// Deletes a file; a folder (or the root) or a read-only file (FileAttributes.h) gives AccessDenied.
FileError DeleteFile(std::u16string_view devicePath);

// Removes an empty folder: DirNotEmpty when it holds anything, Directory when the name is a file,
// AccessDenied for the root.
FileError RemoveDirectory(std::u16string_view devicePath);

// Moves or renames a file or folder; never replaces: AlreadyExists when the target exists, unless the
// target is the source itself under another spelling (a change of case renames it).
FileError MoveFile(std::u16string_view from, std::u16string_view to);

// Moves a file over another in one step: an existing target is replaced, so readers see either the old file or
// the new one (across file systems the source is copied beside the target first). A folder on either side gives
// AccessDenied.
FileError ReplaceFile(std::u16string_view from, std::u16string_view to);

// The entries of a folder whose names match the pattern's last component ('*' any run of characters,
// '?' one character, compared without regard to case), ordered by name without regard to case.
// "\Windows\*.txt" lists the text files of \Windows. PathNotFound when the folder is missing,
// FileNotFound when nothing matches.
FileResult<std::vector<DirectoryEntry>> FindFiles(std::u16string_view pattern);

}  // namespace platform
