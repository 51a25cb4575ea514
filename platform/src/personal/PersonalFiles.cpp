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

std::optional<std::filesystem::path> KeepStoreFileAside(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return std::nullopt;
    constexpr int kMostKept = 100;
    for (int n = 1; n <= kMostKept; ++n) {
        std::filesystem::path kept = file;
        kept += n == 1 ? std::string(".orig") : ".orig." + std::to_string(n);
        // The companions go first: a crash in between leaves the main file where it was, still refused next time.
        bool free = ::lstat(kept.c_str(), &info) != 0;
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            std::filesystem::path name = kept;
            name += companion;
            free = free && ::lstat(name.c_str(), &info) != 0;
        }
        if (!free) continue;
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            std::filesystem::path from = file;
            from += companion;
            std::filesystem::path to = kept;
            to += companion;
            if (::lstat(from.c_str(), &info) == 0 && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                                                                 RENAME_NOREPLACE) != 0) {
                return std::nullopt;
            }
        }
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) != 0) return std::nullopt;
        return kept;
    }
    return std::nullopt;
}

}  // namespace platform
