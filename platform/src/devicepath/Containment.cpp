#include "Containment.h"

#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <system_error>

namespace platform::devicepath {
namespace fs = std::filesystem;

namespace {

// Cleared when the host refuses openat2 (an old kernel, or a sandbox that filters it): the walk answers then.
std::atomic<bool> g_openat2{true};

bool IsUnder(const fs::path& path, const fs::path& root) {
    const std::string& text = path.native();
    const std::string& prefix = root.native();
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    return text.size() == prefix.size() || text[prefix.size()] == '/' || (!prefix.empty() && prefix.back() == '/');
}

}  // namespace

fs::path ResolvedRoot(const fs::path& root) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(root, error);
    return error ? root : resolved;
}

bool ExistsWithoutLinks(const fs::path& resolvedRoot, const std::string& relative) {
    if (!g_openat2.load(std::memory_order_relaxed)) return false;
    std::string full = resolvedRoot.native();
    if (full.empty() || full.back() != '/') full += '/';
    full += relative;
    open_how how{};
    // Without O_NOFOLLOW a link as the last component fails too (with O_PATH | O_NOFOLLOW the link itself opens).
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long descriptor = ::syscall(SYS_openat2, AT_FDCWD, full.c_str(), &how, sizeof how);
    if (descriptor >= 0) {
        ::close(static_cast<int>(descriptor));
        return true;
    }
    if (errno == ENOSYS || errno == EPERM) g_openat2.store(false, std::memory_order_relaxed);
    return false;
}

bool StaysUnderRoot(const fs::path& resolvedRoot, const std::string& relative) {
    fs::path current = resolvedRoot;
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        fs::path next = current / relative.substr(start, end - start);
        start = end + 1;
        struct stat info {};
        if (::lstat(next.c_str(), &info) != 0) {
            // Nothing exists below a missing name; a name the host cannot look at cannot be followed either.
            return true;
        }
        if (S_ISLNK(info.st_mode)) {
            std::error_code error;
            fs::path target = fs::canonical(next, error);
            if (error || !IsUnder(target, resolvedRoot)) return false;
            next = std::move(target);
        }
        current = std::move(next);
    }
    return true;
}

}  // namespace platform::devicepath
