#include "HostErrors.h"

#include <cerrno>

namespace platform::devicepath {

FileError HostError(int error) {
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
    case ELOOP:  // a link where none may be followed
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

}  // namespace platform::devicepath
