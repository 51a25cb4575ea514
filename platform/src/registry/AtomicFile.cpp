#include "AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace platform::registry {
namespace {

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(file.parent_path(), code);
    if (code) {
        error = code.message();
        return false;
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::generic_category().message(errno);
        return false;
    }
    const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    if (!written) error = std::generic_category().message(errno);
    const bool closed = ::close(fd) == 0;
    if (written && !closed) error = std::generic_category().message(errno);
    if (!written || !closed) {
        std::filesystem::remove(temporary, code);
        return false;
    }
    std::filesystem::rename(temporary, file, code);
    if (code) {
        error = code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

}  // namespace platform::registry
