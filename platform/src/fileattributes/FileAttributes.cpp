#include "platform/FileAttributes.h"

#include "HiddenTable.h"
#include "ReadOnly.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform {
namespace {

// Seconds between 1601-01-01 and 1970-01-01, the two epochs.
constexpr std::uint64_t kEpochDifferenceSeconds = 11644473600ULL;

FileError StatError(const std::filesystem::path& hostPath) {
    if (errno != ENOENT && errno != ENOTDIR) return FileError::AccessDenied;
    struct stat folder {};
    const bool folderExists = ::stat(hostPath.parent_path().c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
    return folderExists ? FileError::FileNotFound : FileError::PathNotFound;
}

}  // namespace

FileResult<DWORD> GetFileAttributeBits(std::u16string_view devicePath) {
    const auto host = HostPath(devicePath);
    if (!host) return host.error();
    struct stat info {};
    if (::stat(host->c_str(), &info) != 0) return StatError(*host);
    DWORD bits = 0;
    if (S_ISDIR(info.st_mode)) bits |= FILE_ATTRIBUTE_DIRECTORY;
    if (readonly::IsReadOnly(info.st_mode)) bits |= FILE_ATTRIBUTE_READONLY;
    if (hidden::IsHidden(*host)) bits |= FILE_ATTRIBUTE_HIDDEN;
    struct stat link {};
    if (::lstat(host->c_str(), &link) == 0 && S_ISLNK(link.st_mode)) bits |= FILE_ATTRIBUTE_REPARSE_POINT;
    return bits == 0 ? FILE_ATTRIBUTE_NORMAL : bits;
}

FileError SetFileAttributes(std::u16string_view devicePath, DWORD attributes) {
    const auto host = HostPath(devicePath);
    if (!host) return host.error();
    struct stat info {};
    if (::stat(host->c_str(), &info) != 0) return StatError(*host);
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly != readonly::IsReadOnly(info.st_mode) &&
        ::chmod(host->c_str(), readonly::WithReadOnly(info.st_mode, readOnly)) != 0) {
        return FileError::AccessDenied;
    }
    return hidden::SetHidden(*host, (attributes & FILE_ATTRIBUTE_HIDDEN) != 0) ? FileError::None
                                                                                 : FileError::AccessDenied;
}

FileResult<FILETIME> GetFileLastWriteTime(std::u16string_view devicePath) {
    const auto host = HostPath(devicePath);
    if (!host) return host.error();
    struct stat info {};
    if (::stat(host->c_str(), &info) != 0) return StatError(*host);
    const std::uint64_t units = (static_cast<std::uint64_t>(info.st_mtim.tv_sec) + kEpochDifferenceSeconds) * 10000000ULL +
                                static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100U;
    return UInt64ToFileTime(units);
}

}  // namespace platform
