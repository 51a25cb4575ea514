/*
 * Reads and changes the attribute bits and the last write time of what a device path names. A call
 * locates the path, opens the object through its folder and works from the fstat of that one
 * descriptor, so a change of mode or time lands on the object that was inspected. Read-only lives
 * in the permission bits, hidden in a side table keyed by host path.
 */
#include "platform/FileAttributes.h"

#include "HiddenTable.h"
#include "ReadOnly.h"
#include "StatTime.h"

#include "../devicepath/HostErrors.h"
#include "../devicepath/Locate.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace platform {
namespace {

using devicepath::Descriptor;
using devicepath::LastLink;
using devicepath::Location;

// The object a device path leads to, open for inspection (links under the root followed), with its information.
struct Reached {
    Descriptor object;
    struct stat info {};
};

FileResult<Reached> Reach(Location& location) {
    // O_PATH needs no permission on the object itself, so a file its owner cannot read can still
    // be inspected.
    auto opened = devicepath::OpenAt(location, O_PATH);
    if (!opened) return opened.error();
    Reached reached{std::move(*opened)};
    if (::fstat(reached.object.get(), &reached.info) != 0) return devicepath::HostError(errno);
    return reached;
}

FileResult<Reached> Reach(std::u16string_view devicePath) {
    auto location = devicepath::Locate(devicePath, LastLink::Follow);
    if (!location) return location.error();
    return Reach(*location);
}

// The name by which the host reaches an open object itself, for calls that take no descriptor opened this way.
std::string ObjectName(const Descriptor& object) { return "/proc/self/fd/" + std::to_string(object.get()); }

}  // namespace

FileResult<DWORD> GetFileAttributeBits(std::u16string_view devicePath) {
    auto location = devicepath::Locate(devicePath, LastLink::Name);
    if (!location) return location.error();
    // Reach takes the location by non-const reference, so the host path and the link test come
    // first, while it still stands for the name itself.
    const std::filesystem::path host = location->HostPath();
    struct stat link {};
    const bool isLink = !location->name.empty() &&
                        ::fstatat(location->folder.get(), location->name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISLNK(link.st_mode);
    const auto reached = Reach(*location);
    if (!reached) return reached.error();
    DWORD bits = 0;
    if (S_ISDIR(reached->info.st_mode)) bits |= FILE_ATTRIBUTE_DIRECTORY;
    if (readonly::IsReadOnly(reached->info.st_mode)) bits |= FILE_ATTRIBUTE_READONLY;
    if (hidden::IsHidden(host)) bits |= FILE_ATTRIBUTE_HIDDEN;
    if (isLink) bits |= FILE_ATTRIBUTE_REPARSE_POINT;
    // NORMAL stands alone: a writable, visible plain file ends with 0 and gets it, a hidden one
    // returns just HIDDEN.
    return bits == 0 ? FILE_ATTRIBUTE_NORMAL : bits;
}

FileError SetFileAttributes(std::u16string_view devicePath, DWORD attributes) {
    auto location = devicepath::Locate(devicePath, LastLink::Name);
    if (!location) return location.error();
    const std::filesystem::path host = location->HostPath();
    const auto reached = Reach(*location);
    if (!reached) return reached.error();
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Without the comparison, a 0644 file that is already writable would be widened to 0666. The
    // chmod goes through /proc because fchmod refuses an O_PATH descriptor.
    if (readOnly != readonly::IsReadOnly(reached->info.st_mode) &&
        ::chmod(ObjectName(reached->object).c_str(), readonly::WithReadOnly(reached->info.st_mode, readOnly)) != 0) {
        return FileError::AccessDenied;
    }
    // Runs after the mode change, which stays in place if the table cannot be written. Other
    // attribute bits are ignored.
    return hidden::SetHidden(host, (attributes & FILE_ATTRIBUTE_HIDDEN) != 0) ? FileError::None
                                                                                : FileError::AccessDenied;
}

FileResult<FILETIME> GetFileLastWriteTime(std::u16string_view devicePath) {
    const auto reached = Reach(devicePath);
    if (!reached) return reached.error();
    return stat_time::ToFileTime(reached->info.st_mtim);
}

FileError SetFileLastWriteTime(std::u16string_view devicePath, const FILETIME& time) {
    const auto reached = Reach(devicePath);
    if (!reached) return reached.error();
    // UTIME_OMIT leaves the access time as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, stat_time::ToTimespec(time)};
    return ::utimensat(AT_FDCWD, ObjectName(reached->object).c_str(), times, 0) == 0 ? FileError::None
                                                                                       : FileError::AccessDenied;
}

}  // namespace platform
