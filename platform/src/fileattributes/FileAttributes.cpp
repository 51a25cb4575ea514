#include "platform/FileAttributes.h"

#include "HiddenTable.h"
#include "ReadOnly.h"
#include "StatTime.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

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
    return stat_time::ToFileTime(info.st_mtim);
}

FileError SetFileLastWriteTime(std::u16string_view devicePath, const FILETIME& time) {
    const auto host = HostPath(devicePath);
    if (!host) return host.error();
    struct stat info {};
    if (::stat(host->c_str(), &info) != 0) return StatError(*host);
    const timespec times[2] = {{0, UTIME_OMIT}, stat_time::ToTimespec(time)};
    return ::utimensat(AT_FDCWD, host->c_str(), times, 0) == 0 ? FileError::None : FileError::AccessDenied;
}

}  // namespace platform
