#include "LockFile.h"

#include "platform/Settings.h"
#include "platform/Text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace platform::instance {
namespace {

// A file name that carries any mutex name: letters, digits, '-' and '_' stay, every other byte of the UTF-8
// form becomes %XX, so names never reach outside the folder and distinct names never share a file.
std::string LockFileName(const char16_t* name) {
    std::string file = "mutex-";
    for (const unsigned char byte : Utf16ToUtf8(name)) {
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '_') {
            file.push_back(static_cast<char>(byte));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            file += escaped;
        }
    }
    return file + ".lock";
}

thread_local std::string t_problem;

}  // namespace

std::string LockFilePath(const std::filesystem::path& folder, const char16_t* name) {
    return (folder / LockFileName(name)).string();
}

OpenedLockFile OpenLockFile(const char16_t* name) {
    // A folder removed between its check and the open (a clean-up at work) is checked, and so made, once more
    // before the open gives up: a running holder puts it back anyway, and a start should not fail for the moment
    // it was gone.
    for (int look = 0;; ++look) {
        settings::RuntimeFolder folder = settings::CheckRuntimeFolder();
        if (!folder.problem.empty()) {
            t_problem = std::move(folder.problem);
            return {};
        }
        const std::string path = LockFilePath(folder.path, name);
        // O_NOFOLLOW: the folder is private, but a link in it must still not make us lock something else.
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor >= 0) {
            t_problem.clear();
            return {descriptor, std::move(folder.place)};
        }
        if (errno == ENOENT && look == 0) continue;
        // O_NOFOLLOW answers a link with "too many levels of symbolic links", which names no cause a reader knows.
        const std::string reason = errno == ELOOP ? "it is a symbolic link" : std::generic_category().message(errno);
        t_problem = "the lock file " + path + " cannot be opened: " + reason;
        return {};
    }
}

void LockFailed(const char16_t* name, int error) {
    t_problem = "the lock file " + LockFilePath(settings::RuntimeFolderPath(), name) +
                " cannot be locked: " + std::generic_category().message(error);
}

const std::string& Problem() { return t_problem; }

}  // namespace platform::instance
