#pragma once
// Device paths and where they live on the host.
// The system names files as the device does: "\Windows\foo.txt", components separated by '\' (or '/'),
// a leading '\' for the device root; the device has no current folder, so a path without the leading '\'
// is taken from the root too. Every device path maps to a host path under one device root folder; each
// component is matched against the existing host entries without regard to case.

#include "platform/Errors.h"
#include "platform/Types.h"

#include <cassert>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform {

// The errors of the file layer; each value is the platform's error number.
enum class [[nodiscard]] FileError : DWORD {
    None = ERROR_SUCCESS,
    FileNotFound = ERROR_FILE_NOT_FOUND,
    PathNotFound = ERROR_PATH_NOT_FOUND,
    TooManyOpenFiles = ERROR_TOO_MANY_OPEN_FILES,
    AccessDenied = ERROR_ACCESS_DENIED,
    InvalidHandle = ERROR_INVALID_HANDLE,
    GenFailure = ERROR_GEN_FAILURE,
    InvalidParameter = ERROR_INVALID_PARAMETER,
    DiskFull = ERROR_DISK_FULL,
    InvalidName = ERROR_INVALID_NAME,
    NegativeSeek = ERROR_NEGATIVE_SEEK,
    DirNotEmpty = ERROR_DIR_NOT_EMPTY,
    AlreadyExists = ERROR_ALREADY_EXISTS,
    FilenameTooLong = ERROR_FILENAME_EXCED_RANGE,
    Directory = ERROR_DIRECTORY,  // the name is not a folder
};

// A value or the error that prevented it (never FileError::None).
template <class T>
class [[nodiscard]] FileResult {
public:
    FileResult(T value) : state_(std::move(value)) {}
    FileResult(FileError error) : state_(error) { assert(error != FileError::None); }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    FileError error() const { return ok() ? FileError::None : std::get<FileError>(state_); }

    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

private:
    std::variant<T, FileError> state_;
};

// Sets the host folder that holds the device's file system; an empty path restores the default: the setting
// PARVEL_DEVICE_ROOT (platform/Settings.h) when given, else the folder "device" beside the running executable. Relative paths are taken from the current folder.
void SetDeviceRoot(const std::filesystem::path& hostPath);
std::filesystem::path GetDeviceRoot();

// The canonical device form: '\' separators, a leading '\', empty and "." components dropped, ".." resolved.
// PathNotFound for an empty path, AccessDenied when ".." would climb above the root, InvalidName for a
// component holding a character that device names cannot hold (control characters and < > : " | ? *).
FileResult<std::u16string> CanonicalDevicePath(std::u16string_view devicePath);

// An alternative device name to use instead of a given path (the engine's hashed names), or none.
using PathRedirection = std::function<std::optional<std::u16string>(std::u16string_view devicePath)>;
// Installs the redirection for every later mapping; an empty function removes it.
void SetPathRedirection(PathRedirection redirection);

// The host path of a device path, for libraries that can only open files by name (the file layer itself
// reaches names through descriptors and never looks one up by this path). When a redirection is installed and
// names an alternative that exists, that alternative is mapped; otherwise the given path. Components are matched
// without regard to case (an exact match wins, else the first caseless one in byte order); components that do
// not exist keep their given spelling, so the result also names files and folders about to be created.
// Links on the way that stay under the root are followed and the result names the folders they lead to; a last
// component that is such a link stays in the result as the link. Fails as CanonicalDevicePath does, and with
// AccessDenied when a symbolic link on the way (the last component included) leads out of the device root or
// nowhere: every use of such a name is refused, reading included.
FileResult<std::filesystem::path> HostPath(std::u16string_view devicePath);

}  // namespace platform
