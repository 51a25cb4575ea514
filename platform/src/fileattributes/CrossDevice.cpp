#include "CrossDevice.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace platform::crossdevice {
namespace fs = std::filesystem;

FileError Replace(const fs::path& source, const fs::path& target) {
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".moving");
    std::error_code error;
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
    if (error) {
        fs::remove(temporary, error);
        return FileError::AccessDenied;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        fs::remove(temporary, error);
        return FileError::AccessDenied;
    }
    // The target is whole now; a source that cannot be removed stays as a copy rather than losing either.
    ::unlink(source.c_str());
    return FileError::None;
}

}  // namespace platform::crossdevice
