#include "platform/Files.h"

#include "platform/Text.h"
#include "fileattributes/CrossDevice.h"
#include "fileattributes/HiddenTable.h"
#include "fileattributes/ReadOnly.h"
#include "fileattributes/StatTime.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace fs = std::filesystem;

namespace {

// The error number of a failed call on an open file.
FileError ErrorOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileError::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBADF:  // a read on a file opened for writing only, or the reverse
        return FileError::AccessDenied;
    case EEXIST:
        return FileError::AlreadyExists;
    case ENOTEMPTY:
        return FileError::DirNotEmpty;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileError::DiskFull;
    case ENAMETOOLONG:
        return FileError::FilenameTooLong;
    case EMFILE:
    case ENFILE:
        return FileError::TooManyOpenFiles;
    case EINVAL:
        return FileError::InvalidParameter;
    default:
        return FileError::GenFailure;
    }
}

bool IsDirectory(const fs::path& hostPath) {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The error number of a failed call on a name: a missing name is FileNotFound when its folder exists and
// PathNotFound when the folder is missing too.
FileError PathError(int error, const fs::path& hostPath) {
    if (error == ENOENT) return IsDirectory(hostPath.parent_path()) ? FileError::FileNotFound : FileError::PathNotFound;
    return ErrorOf(error);
}

bool IsRoot(const fs::path& hostPath) { return hostPath == GetDeviceRoot(); }

// Whether the name is a read-only file, which the platform neither deletes nor opens for writing.
bool IsReadOnlyFile(const fs::path& hostPath) {
    struct stat info {};
    return ::lstat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && readonly::IsReadOnly(info.st_mode);
}

int OpenFlags(FileAccess access, FileDisposition disposition) {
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
    return p == pattern.size();
}

std::u16string Lowered(std::u16string_view text) {
    std::u16string lowered(text);
    for (char16_t& unit : lowered) unit = ToLower(unit);
    return lowered;
}

}  // namespace

FileResult<File> File::Open(std::u16string_view devicePath, FileAccess access, FileDisposition disposition) {
    const auto host = HostPath(devicePath);
    if (!host) return host.error();
    if (access != FileAccess::Read && IsReadOnlyFile(*host)) return FileError::AccessDenied;
    const int descriptor = ::open(host->c_str(), OpenFlags(access, disposition), 0666);
    if (descriptor < 0) return PathError(errno, *host);
    File file(descriptor);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) return ErrorOf(errno);
    if (S_ISDIR(info.st_mode)) return FileError::AccessDenied;
    return file;
}

File::File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

File::~File() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

FileResult<std::size_t> File::Read(void* buffer, std::size_t count) {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t read = ::read(descriptor_, bytes + done, std::min(count - done, kChunk));
        if (read < 0) {
            if (errno == EINTR) continue;
            return ErrorOf(errno);
        }
        if (read == 0) break;
        done += static_cast<std::size_t>(read);
    }
    return done;
}

FileResult<std::size_t> File::Write(const void* buffer, std::size_t count) {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t written = ::write(descriptor_, bytes + done, std::min(count - done, kChunk));
        if (written < 0) {
            if (errno == EINTR) continue;
            return ErrorOf(errno);
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

FileResult<std::uint64_t> File::Seek(std::int64_t offset, SeekOrigin origin) {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(descriptor_, offset, whence);
    if (position < 0) return errno == EINVAL ? FileError::NegativeSeek : ErrorOf(errno);
    return static_cast<std::uint64_t>(position);
}

FileResult<std::uint64_t> File::Tell() const {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    const off_t position = ::lseek(descriptor_, 0, SEEK_CUR);
    if (position < 0) return ErrorOf(errno);
    return static_cast<std::uint64_t>(position);
}

FileResult<std::uint64_t> File::Size() const {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) return ErrorOf(errno);
    return static_cast<std::uint64_t>(info.st_size);
}

FileResult<FILETIME> File::LastWriteTime() const {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) return ErrorOf(errno);
    return stat_time::ToFileTime(info.st_mtim);
}

FileError File::Flush() {
    if (descriptor_ < 0) return FileError::InvalidHandle;
    return ::fsync(descriptor_) == 0 ? FileError::None : ErrorOf(errno);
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
        if (filled < bytes.size()) break;
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(filled);
    return bytes;
}

FileResult<FileInfo> GetFileAttributes(std::u16string_view devicePath) {
    const auto host = HostPath(devicePath);
    if (!host) return host.error();
    struct stat info {};
    if (::stat(host->c_str(), &info) != 0) return PathError(errno, *host);
    const bool directory = S_ISDIR(info.st_mode);
    return FileInfo{directory, directory ? 0 : static_cast<std::uint64_t>(info.st_size)};
}

FileError CreateDirectory(std::u16string_view devicePath) {
    const auto host = HostPath(devicePath);
    if (!host) return host.error();
    if (::mkdir(host->c_str(), 0777) == 0) return FileError::None;
    return errno == ENOENT ? FileError::PathNotFound : ErrorOf(errno);
}

FileError DeleteFile(std::u16string_view devicePath) {
    const auto host = HostPath(devicePath);
    if (!host) return host.error();
    if (IsRoot(*host) || IsReadOnlyFile(*host)) return FileError::AccessDenied;
    if (::unlink(host->c_str()) != 0) return PathError(errno, *host);
    hidden::Forget(*host);
    return FileError::None;
}

FileError RemoveDirectory(std::u16string_view devicePath) {
    const auto host = HostPath(devicePath);
    if (!host) return host.error();
    if (IsRoot(*host)) return FileError::AccessDenied;
    if (::rmdir(host->c_str()) == 0) {
        hidden::Forget(*host);
        return FileError::None;
    }
    const int error = errno;
    if (error == ENOTDIR) {
        struct stat info {};
        return ::stat(host->c_str(), &info) == 0 ? FileError::Directory : FileError::PathNotFound;
    }
    return error == EEXIST ? FileError::DirNotEmpty : PathError(error, *host);
}

FileError MoveFile(std::u16string_view from, std::u16string_view to) {
    const auto source = HostPath(from);
    if (!source) return source.error();
    const auto target = HostPath(to);
    if (!target) return target.error();
    if (IsRoot(*source) || IsRoot(*target)) return FileError::AccessDenied;
    struct stat info {};
    if (::lstat(source->c_str(), &info) != 0) return PathError(errno, *source);

    if (*target == *source) {
        // The target names the source itself without regard to case: take the spelling given.
        const auto canonical = CanonicalDevicePath(to);
        if (!canonical) return canonical.error();
        const std::u16string_view spelling = std::u16string_view(*canonical).substr(canonical->rfind(u'\\') + 1);
        const fs::path renamed = source->parent_path() / Utf16ToUtf8(spelling);
        if (renamed == *source) return FileError::None;
        if (::rename(source->c_str(), renamed.c_str()) != 0) return ErrorOf(errno);
        hidden::Moved(*source, renamed);
        return FileError::None;
    }
    if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE) == 0) {
        hidden::Moved(*source, *target);
        return FileError::None;
    }
    // The source exists, so a missing name is the target's folder.
    return errno == ENOENT ? FileError::PathNotFound : ErrorOf(errno);
}

FileError ReplaceFile(std::u16string_view from, std::u16string_view to) {
    const auto source = HostPath(from);
    if (!source) return source.error();
    const auto target = HostPath(to);
    if (!target) return target.error();
    if (IsRoot(*source) || IsRoot(*target)) return FileError::AccessDenied;
    struct stat info {};
    if (::lstat(source->c_str(), &info) != 0) return PathError(errno, *source);
    if (S_ISDIR(info.st_mode)) return FileError::AccessDenied;
    if (::stat(target->c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return FileError::AccessDenied;
    FileError result = FileError::None;
    if (::rename(source->c_str(), target->c_str()) != 0) {
        result = errno == EXDEV ? crossdevice::Replace(*source, *target)
                 : errno == ENOENT ? FileError::PathNotFound
                                   : ErrorOf(errno);
    }
    if (result == FileError::None) hidden::Moved(*source, *target);
    return result;
}

FileResult<std::vector<DirectoryEntry>> FindFiles(std::u16string_view pattern) {
    const std::size_t separator = pattern.find_last_of(u"\\/");
    const std::u16string_view folder = separator == std::u16string_view::npos || separator == 0
                                           ? std::u16string_view(u"\\")
                                           : pattern.substr(0, separator);
    const std::u16string_view names = separator == std::u16string_view::npos ? pattern : pattern.substr(separator + 1);

    const auto host = HostPath(folder);
    if (!host) return host.error();
    if (!IsDirectory(*host)) return FileError::PathNotFound;

    // Each entry with its lower-cased name, made once rather than on every comparison of the sort.
    std::vector<std::pair<std::u16string, DirectoryEntry>> found;
    std::error_code error;
    for (fs::directory_iterator it(*host, error), end; !error && it != end; it.increment(error)) {
        if (hidden::IsSideTable(it->path())) continue;
        std::u16string name = Utf8ToUtf16(it->path().filename().string());
        if (!MatchesPattern(names, name)) continue;
        struct stat info {};
        const bool known = ::stat(it->path().c_str(), &info) == 0;
        const bool directory = known && S_ISDIR(info.st_mode);
        const std::uint64_t size = known && !directory ? static_cast<std::uint64_t>(info.st_size) : 0;
        std::u16string lowered = Lowered(name);
        found.emplace_back(std::move(lowered), DirectoryEntry{std::move(name), directory, size});
    }
    if (error) return ErrorOf(error.value());
    if (found.empty()) return FileError::FileNotFound;
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    std::vector<DirectoryEntry> entries;
    entries.reserve(found.size());
    for (auto& entry : found) entries.push_back(std::move(entry.second));
    return entries;
}

}  // namespace platform
