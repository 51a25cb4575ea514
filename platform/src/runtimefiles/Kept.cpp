/*
 * Sets the sticky bit on a path or an open file, leaving the other permission bits as they are.
 */
#include "Kept.h"

#include <sys/stat.h>

namespace platform::runtime_files {

bool MarkKept(const std::filesystem::path& path) {
    struct stat status {};
    // chmod follows links and would change the target, so a link is refused here.
    if (::lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode)) return false;
    if ((status.st_mode & S_ISVTX) != 0) return true;
    return ::chmod(path.c_str(), (status.st_mode & 07777) | S_ISVTX) == 0;
}

bool MarkKept(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return false;
    if ((status.st_mode & S_ISVTX) != 0) return true;
    return ::fchmod(descriptor, (status.st_mode & 07777) | S_ISVTX) == 0;
}

}  // namespace platform::runtime_files
