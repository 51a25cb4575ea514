#include "CrossDevice.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace platform::crossdevice {

namespace {

using devicepath::Descriptor;

// Copies everything from one open file to another and writes it through to the storage.
bool CopyWhole(int from, int to) {
    std::vector<char> block(std::size_t{1} << 16);
    for (;;) {
        const ssize_t read = ::read(from, block.data(), block.size());
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return false;
        if (read == 0) break;
        for (ssize_t done = 0; done < read;) {
            const ssize_t written = ::write(to, block.data() + done, static_cast<std::size_t>(read - done));
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) return false;
            done += written;
        }
    }
    return ::fsync(to) == 0;
}

}  // namespace

FileError Replace(const devicepath::Location& source, const devicepath::Location& target) {
    const int targetFolder = target.folder.get();
    const std::string temporary = "." + target.name + ".moving";
    const Descriptor from(::openat(source.folder.get(), source.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!from || ::fstat(from.get(), &info) != 0) return FileError::AccessDenied;
    const Descriptor to(
        ::openat(targetFolder, temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!to) return FileError::AccessDenied;
    if (::fchmod(to.get(), info.st_mode & 07777) != 0 || !CopyWhole(from.get(), to.get()) ||
        ::renameat(targetFolder, temporary.c_str(), targetFolder, target.name.c_str()) != 0) {
        ::unlinkat(targetFolder, temporary.c_str(), 0);
        return FileError::AccessDenied;
    }
    // The target is whole now; a source that cannot be removed stays as a copy rather than losing either.
    ::unlinkat(source.folder.get(), source.name.c_str(), 0);
    return FileError::None;
}

}  // namespace platform::crossdevice
