#include "AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform::registry {
namespace {

std::string ErrnoText() { return std::generic_category().message(errno); }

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

// Makes a rename or link in folder durable. Some file systems cannot sync a folder (EINVAL): they keep
// their entries in order anyway.
bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText();
        return false;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    if (!synced) error = ErrnoText();
    ::close(fd);
    return synced;
}

// Writes and syncs contents to a new temporary file of its own beside file ("<file>.tmp.XXXXXX"): writers of one
// file in several processes or threads never share one. Returns its path, or an empty path with error set.
std::filesystem::path WriteTemporary(const std::filesystem::path& file, std::string_view contents, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(file.parent_path(), code);
    if (code) {
        error = code.message();
        return {};
    }
    std::string name = file.string() + ".tmp.XXXXXX";
    // Settings are the user's own: the file is made for its owner only (0600), whatever the umask.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText();
        return {};
    }
    const std::filesystem::path temporary(name);
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
    if (!written) error = ErrnoText();
    const bool closed = ::close(fd) == 0;
    if (written && !closed) error = ErrnoText();
    if (!written || !closed) {
        std::filesystem::remove(temporary, code);
        return {};
    }
    return temporary;
}

// The folder of file, as the system names it ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error) {
    const std::filesystem::path temporary = WriteTemporary(file, contents, error);
    if (temporary.empty()) return false;
    std::error_code code;
    std::filesystem::rename(temporary, file, code);
    if (code) {
        error = code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return SyncFolder(FolderOf(file), error);
}

bool CreateFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error) {
    const std::filesystem::path temporary = WriteTemporary(file, contents, error);
    if (temporary.empty()) return false;
    // link() refuses an existing name, so a file that appeared meanwhile is not replaced either.
    const bool linked = ::link(temporary.c_str(), file.c_str()) == 0;
    if (!linked) error = ErrnoText();
    std::error_code code;
    std::filesystem::remove(temporary, code);
    return linked && SyncFolder(FolderOf(file), error);
}

}  // namespace platform::registry
