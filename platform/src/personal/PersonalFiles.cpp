#include "platform/PersonalFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool MakePersonalFile(const std::filesystem::path& file, std::string* error) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
    if (fd < 0) return Fail(error, "cannot open " + file.string());
    // open keeps the mode of a file that exists: an older one may have been made readable by others.
    const bool narrowed = ::fchmod(fd, kOwnerOnly) == 0;
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return narrowed || Fail(error, "cannot narrow the mode of " + file.string());
}

}  // namespace platform
