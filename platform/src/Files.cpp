/*
 * Opens, reads, changes and lists files by device path. The path functions first have Locate turn
 * a path into a folder held open and a name in it, then act on that pair; an empty name stands for
 * the device root, which they treat apart. A File owns one descriptor, and its methods work on
 * that alone. Host failures come back as FileError values made from errno. Deleting, moving and
 * replacing also update the table of hidden files, and do so only once the host call has
 * succeeded.
 */
#include "platform/Files.h"

#include "platform/Text.h"
#include "devicepath/HostErrors.h"
#include "devicepath/Locate.h"
#include "fileattributes/CrossDevice.h"
#include "fileattributes/HiddenTable.h"
#include "fileattributes/ReadOnly.h"
#include "fileattributes/StatTime.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace fs = std::filesystem;

namespace {

using devicepath::Descriptor;
using devicepath::HostError;
using devicepath::LastLink;
using devicepath::Locate;
using devicepath::Location;

// The error number of a failed call on a name in a folder held open: a missing name is FileNotFound.
FileError NameError(int error) { return error == ENOENT ? FileError::FileNotFound : HostError(error); }

// The host's information on a located name itself (a link is not followed).
bool StatName(const Location& location, struct stat& info) {
    // An empty name means the folder itself, which "." reaches through its own descriptor.
    return ::fstatat(location.folder.get(), location.name.empty() ? "." : location.name.c_str(), &info,
                     AT_SYMLINK_NOFOLLOW) == 0;
}

// Compares device and inode numbers, so two descriptors match however their folders were reached.
// A failed fstat counts as different.
bool SameFolder(const Location& a, const Location& b) {
    struct stat first {};
    struct stat second {};
    return ::fstat(a.folder.get(), &first) == 0 && ::fstat(b.folder.get(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int OpenFlags(FileAccess access, FileDisposition disposition) {
    // Close-on-exec keeps the descriptor from leaking into programs this process starts.
    int flags = O_CLOEXEC;
    switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
    case FileAccess::Append: flags |= O_WRONLY | O_APPEND; break;
    }
    switch (disposition) {
    case FileDisposition::OpenExisting: break;
    case FileDisposition::OpenAlways: flags |= O_CREAT; break;
    case FileDisposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    }
    return flags;
}

// Reads and writes move at most this much per call, well within what one call may carry.
constexpr std::size_t kChunk = std::size_t{1} << 30;

// Matches without recursion by going back to the last '*' alone. For "*ab" and "aab", the star
// first takes nothing, 'a' matches and 'b' fails on the second 'a'; the star then takes one 'a'
// and "ab" matches the rest. A '?' takes exactly one UTF-16 unit, and "*.*" matches only names
// that contain a dot.
bool MatchesPattern(std::u16string_view pattern, std::u16string_view name) {
    constexpr std::size_t none = std::u16string_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = none;   // the last '*' seen in the pattern
    std::size_t starName = 0;  // where the name stood when it was seen
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || ToLower(pattern[p]) == ToLower(name[n]))) {
            ++p;
            ++n;
        } else if (star != none) {
            p = star + 1;  // let the last '*' take one more character
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // The name is used up, so the match holds only if nothing but stars was left in the pattern.
    return p == pattern.size();
}

std::u16string Lowered(std::u16string_view text) {
    std::u16string lowered(text);
    for (char16_t& unit : lowered) unit = ToLower(unit);
    return lowered;
}

}  // namespace

FileResult<File> File::Open(std::u16string_view devicePath, FileAccess access, FileDisposition disposition) {
    auto location = Locate(devicePath, LastLink::Follow);
    if (!location) return location.error();
    if (location->name.empty()) return FileError::AccessDenied;  // the root is a folder
    // Emptying waits until the file is known to be neither a folder nor read-only.
    const int flags = OpenFlags(access, disposition);
    auto opened = devicepath::OpenAt(*location, flags & ~O_TRUNC, 0666);
    if (!opened) return opened.error();
    struct stat info {};
    if (::fstat(opened->get(), &info) != 0) return HostError(errno);
    // The host lets a folder be opened for reading, so the open alone does not rule folders out.
    if (S_ISDIR(info.st_mode)) return FileError::AccessDenied;
    // The mode is checked here because a process with root's privileges may open a file for
    // writing whatever its permission bits say.
    if (access != FileAccess::Read && S_ISREG(info.st_mode) && readonly::IsReadOnly(info.st_mode)) {
        return FileError::AccessDenied;
    }
    if ((flags & O_TRUNC) != 0 && ::ftruncate(opened->get(), 0) != 0) return HostError(errno);
    // From here the File closes the descriptor; release keeps the local owner from closing it as
    // well.
    return File(opened->release());
}

// The source is left with -1, so its destructor closes nothing and its other calls return
// InvalidHandle.
File::File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

File& File::operator=(File&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

File::~File() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// Keeps reading until count bytes have arrived or the file ends, so a result below count means the
// end was reached. ReadWholeFile relies on this. An error part way returns only the error,
// although the file position has already moved past the bytes read before it.
FileResult<std::size_t> File::Read(void* buffer, std::size_t count) {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t read = ::read(descriptor_, bytes + done, std::min(count - done, kChunk));
        if (read < 0) {
            // A signal interrupted the call before it moved any bytes, so it is simply repeated.
            if (errno == EINTR) continue;
            return HostError(errno);
        }
        if (read == 0) break;
        done += static_cast<std::size_t>(read);
    }
    return done;
}

// Goes on after partial writes, so a successful result equals count. After an error some of the
// bytes may already be in the file, and the result does not tell how many.
FileResult<std::size_t> File::Write(const void* buffer, std::size_t count) {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t written = ::write(descriptor_, bytes + done, std::min(count - done, kChunk));
        if (written < 0) {
            if (errno == EINTR) continue;
            return HostError(errno);
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

FileResult<std::uint64_t> File::Seek(std::int64_t offset, SeekOrigin origin) {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(descriptor_, offset, whence);
    // The host answers EINVAL when the new position would be negative, such as offset -20 from
    // position 10. Seeking past the end is allowed and does not change the size by itself.
    if (position < 0) return errno == EINVAL ? FileError::NegativeSeek : HostError(errno);
    return static_cast<std::uint64_t>(position);
}

FileResult<std::uint64_t> File::Tell() const {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    // Moving by zero from the current position reports it without changing it.
    const off_t position = ::lseek(descriptor_, 0, SEEK_CUR);
    if (position < 0) return HostError(errno);
    return static_cast<std::uint64_t>(position);
}

FileResult<std::uint64_t> File::Size() const {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    struct stat info {};
    // Asks the host each time, so growth through other descriptors is seen and the file position
    // is not disturbed.
    if (::fstat(descriptor_, &info) != 0) return HostError(errno);
    return static_cast<std::uint64_t>(info.st_size);
}

FileResult<FILETIME> File::LastWriteTime() const {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) return HostError(errno);
    return stat_time::ToFileTime(info.st_mtim);
}

FileError File::Flush() {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    // Write keeps no buffer of its own; fsync makes the host push its cached data out to storage.
    return ::fsync(descriptor_) == 0 ? FileError::None : HostError(errno);
}

FileResult<std::vector<std::uint8_t>> ReadWholeFile(std::u16string_view devicePath) {
    auto file = File::Open(devicePath, FileAccess::Read, FileDisposition::OpenExisting);
    if (!file) return file.error();
    const auto size = file->Size();
    if (!size) return size.error();
    // Read on to the end rather than trusting the size: the file may grow meanwhile.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size) + 1);
    std::size_t filled = 0;
    for (;;) {
        const auto read = file->Read(bytes.data() + filled, bytes.size() - filled);
        if (!read) return read.error();
        filled += *read;
        // A buffer that was not filled means the end was reached. For a size of 100 the buffer
        // holds 101 bytes, so the first read returns 100 and the loop stops; had all 101 been
        // filled, the buffer would double to 202 and reading go on from there.
        if (filled < bytes.size()) break;
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(filled);
    return bytes;
}

FileResult<FileInfo> GetFileAttributes(std::u16string_view devicePath) {
    auto location = Locate(devicePath, LastLink::Follow);
    if (!location) return location.error();
    // O_PATH gives a descriptor good enough for fstat without opening the contents, so it needs no
    // read permission on the file and does not wait on a pipe.
    const auto opened = devicepath::OpenAt(*location, O_PATH);
    if (!opened) return opened.error();
    struct stat info {};
    if (::fstat(opened->get(), &info) != 0) return HostError(errno);
    const bool directory = S_ISDIR(info.st_mode);
    return FileInfo{directory, directory ? 0 : static_cast<std::uint64_t>(info.st_size)};
}

FileError CreateDirectory(std::u16string_view devicePath) {
    const auto location = Locate(devicePath, LastLink::Name);
    if (!location) return location.error();
    if (location->name.empty()) return FileError::AlreadyExists;  // the root
    return ::mkdirat(location->folder.get(), location->name.c_str(), 0777) == 0 ? FileError::None : HostError(errno);
}

FileError DeleteFile(std::u16string_view devicePath) {
    const auto location = Locate(devicePath, LastLink::Name);
    if (!location) return location.error();
    if (location->name.empty()) return FileError::AccessDenied;
    struct stat info {};
    if (!StatName(*location, info)) return NameError(errno);
    // The host decides a removal by the folder's permissions, not the file's, so a read-only file
    // has to be refused here.
    if (S_ISREG(info.st_mode) && readonly::IsReadOnly(info.st_mode)) return FileError::AccessDenied;
    if (::unlinkat(location->folder.get(), location->name.c_str(), 0) != 0) return NameError(errno);
    hidden::Forget(location->HostPath());
    return FileError::None;
}

FileError RemoveDirectory(std::u16string_view devicePath) {
    const auto location = Locate(devicePath, LastLink::Name);
    if (!location) return location.error();
    if (location->name.empty()) return FileError::AccessDenied;
    if (::unlinkat(location->folder.get(), location->name.c_str(), AT_REMOVEDIR) == 0) {
        hidden::Forget(location->HostPath());
        return FileError::None;
    }
    // Saved at once, because the StatName call below may overwrite errno.
    const int error = errno;
    // The name may be something other than a folder, or may not be reachable at all; looking at
    // the name itself tells the two apart.
    if (error == ENOTDIR) {
        struct stat info {};
        return StatName(*location, info) ? FileError::Directory : FileError::PathNotFound;
    }
    // A host may report a folder that still has entries as EEXIST, which in a removal cannot mean
    // that a name is already taken.
    return error == EEXIST ? FileError::DirNotEmpty : NameError(error);
}

// Renames a file or folder but does not replace a different existing target; ReplaceFile does that
// for files. Both names are located without following a last link, so a link is moved itself.
FileError MoveFile(std::u16string_view from, std::u16string_view to) {
    const auto source = Locate(from, LastLink::Name);
    if (!source) return source.error();
    const auto target = Locate(to, LastLink::Name);
    if (!target) return target.error();
    if (source->name.empty() || target->name.empty()) return FileError::AccessDenied;
    struct stat info {};
    if (!StatName(*source, info)) return NameError(errno);

    // Happens for a change of case, say "\Data.txt" to "\DATA.TXT", where both paths lead to the
    // same entry. The no-replace rename below would find the target name taken by the source
    // itself, so this case is handled first.
    if (source->name == target->name && SameFolder(*source, *target)) {
        // The target names the source itself without regard to case: take the spelling given.
        const auto canonical = CanonicalDevicePath(to);
        if (!canonical) return canonical.error();
        // The located name is the one already on the host, so the new spelling has to come from
        // the path. The canonical form always has a backslash and no trailing one:
        // "/Docs/NEW.txt/" gives "NEW.txt".
        const std::string spelling = Utf16ToUtf8(std::u16string_view(*canonical).substr(canonical->rfind(u'\\') + 1));
        if (spelling == source->name) return FileError::None;
        const int folder = source->folder.get();
        if (::renameat(folder, source->name.c_str(), folder, spelling.c_str()) != 0) return HostError(errno);
        const fs::path moved = source->HostPath();
        hidden::Moved(moved, moved.parent_path() / spelling);
        return FileError::None;
    }
    // RENAME_NOREPLACE makes the check for an existing target and the rename one step, so a file
    // created in between is not overwritten.
    if (::renameat2(source->folder.get(), source->name.c_str(), target->folder.get(), target->name.c_str(),
                    RENAME_NOREPLACE) == 0) {
        hidden::Moved(source->HostPath(), target->HostPath());
        return FileError::None;
    }
    // The source exists, so a missing name is the target's folder.
    return errno == ENOENT ? FileError::PathNotFound : HostError(errno);
}

// Puts a file in the place of another, or moves it there if the target does not exist. On one file
// system the rename is a single step, so whoever opens the target finds either the old file or the
// new one. Folders are refused on both sides.
FileError ReplaceFile(std::u16string_view from, std::u16string_view to) {
    const auto source = Locate(from, LastLink::Name);
    if (!source) return source.error();
    const auto target = Locate(to, LastLink::Name);
    if (!target) return target.error();
    if (source->name.empty() || target->name.empty()) return FileError::AccessDenied;
    struct stat info {};
    if (!StatName(*source, info)) return NameError(errno);
    if (S_ISDIR(info.st_mode)) return FileError::AccessDenied;
    // This reuses info for the target. A target that cannot be looked up is no error here, since
    // it need not exist.
    if (StatName(*target, info) && S_ISDIR(info.st_mode)) return FileError::AccessDenied;
    FileError result = FileError::None;
    if (::renameat(source->folder.get(), source->name.c_str(), target->folder.get(), target->name.c_str()) != 0) {
        // A rename cannot cross file systems; the host then reports EXDEV and the replacement is
        // handed to crossdevice::Replace.
        result = errno == EXDEV ? crossdevice::Replace(*source, *target)
                 : errno == ENOENT ? FileError::PathNotFound
                                   : HostError(errno);
    }
    if (result == FileError::None) hidden::Moved(source->HostPath(), target->HostPath());
    return result;
}

FileResult<std::vector<DirectoryEntry>> FindFiles(std::u16string_view pattern) {
    // Splits at the last separator: "\Docs\*.txt" searches "\Docs" for "*.txt", while "*.txt" and
    // "\*.txt" both search the root. Wildcards work only in the last part, since the folder goes
    // through Locate as a plain path.
    const std::size_t separator = pattern.find_last_of(u"\\/");
    const std::u16string_view folder = separator == std::u16string_view::npos || separator == 0
                                           ? std::u16string_view(u"\\")
                                           : pattern.substr(0, separator);
    const std::u16string_view names = separator == std::u16string_view::npos ? pattern : pattern.substr(separator + 1);

    auto location = Locate(folder, LastLink::Follow);
    if (!location) return location.error();
    auto opened = devicepath::OpenAt(*location, O_RDONLY | O_DIRECTORY);
    // A missing folder becomes PathNotFound, which keeps it apart from FileNotFound for a folder
    // where nothing matches.
    if (!opened) return opened.error() == FileError::FileNotFound ? FileError::PathNotFound : opened.error();
    DIR* listing = ::fdopendir(opened->get());
    if (listing == nullptr) return HostError(errno);
    // The listing now owns the descriptor and closedir will close it, so the first owner must let
    // go. It does so only after fdopendir has succeeded; until then it still has to close it.
    opened->release();
    const bool atRoot = location->Relative().empty();

    // Each entry with its lower-cased name, made once rather than on every comparison of the sort.
    std::vector<std::pair<std::u16string, DirectoryEntry>> found;
    int error = 0;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared on every round because other calls in the loop may set it.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        const std::string hostName = entry->d_name;
        if (hostName == "." || hostName == "..") continue;
        // The side table lies in the root folder, so entries are compared with it only there.
        if (atRoot && hidden::IsSideTable(location->HostPath() / hostName)) continue;
        std::u16string name = Utf8ToUtf16(hostName);
        if (!MatchesPattern(names, name)) continue;
        // An entry is described as it is, or for a link as what it leads to under the root (nothing for a link
        // that leads out): never by a look-up that follows it.
        struct stat info {};
        bool known = ::fstatat(::dirfd(listing), hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (known && S_ISLNK(info.st_mode)) {
            auto reached = devicepath::WalkToEntry(*location, hostName, LastLink::Follow);
            auto linked = reached ? devicepath::OpenAt(*reached, O_PATH) : FileResult<Descriptor>(reached.error());
            // An entry that cannot be examined, such as a link to nothing, is still listed, as a
            // file of size 0.
            known = linked && ::fstat(linked->get(), &info) == 0;
        }
        const bool directory = known && S_ISDIR(info.st_mode);
        const std::uint64_t size = known && !directory ? static_cast<std::uint64_t>(info.st_size) : 0;
        // Made before the next statement moves name away.
        std::u16string lowered = Lowered(name);
        found.emplace_back(std::move(lowered), DirectoryEntry{std::move(name), directory, size});
    }
    ::closedir(listing);
    if (error != 0) return HostError(error);
    // A successful result therefore holds at least one entry.
    if (found.empty()) return FileError::FileNotFound;
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Names that differ only in case have equal keys, so the real spelling decides: "A.txt"
        // comes before "a.txt". The order then does not depend on how the host lists the folder.
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    std::vector<DirectoryEntry> entries;
    entries.reserve(found.size());
    for (auto& entry : found) entries.push_back(std::move(entry.second));
    return entries;
}

}  // namespace platform
