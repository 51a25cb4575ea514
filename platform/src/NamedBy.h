#pragma once
// Whether an open descriptor is still the file a path names (the path's last step not followed): a file held
// open may have been removed, or replaced by another under the same name, since it was opened.

#include <sys/stat.h>

namespace platform {

inline bool NamedBy(int descriptor, const char* path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(descriptor, &held) == 0 && ::lstat(path, &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace platform
