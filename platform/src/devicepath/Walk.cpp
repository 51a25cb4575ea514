#include "Walk.h"

#include "HostErrors.h"

#include "platform/Text.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform::devicepath {
namespace fs = std::filesystem;

namespace {

// The most links one walk follows, as the host allows on one path.
constexpr int kMostLinks = 40;

// Cleared when the host refuses openat2 (an old kernel, or a sandbox that filters it): the walk by components
// answers alone then.
std::atomic<bool> g_openat2{true};

using Components = std::vector<std::string>;

Components Split(std::string_view path) {
    Components components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) components.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

std::string Join(Components::const_iterator begin, Components::const_iterator end) {
    std::string joined;
    for (auto it = begin; it != end; ++it) {
        if (!joined.empty()) joined += '/';
        joined += *it;
    }
    return joined;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    }
    return true;
}

// The host name in the folder equal to wanted without regard to case (the first in byte order), if any.
std::optional<std::string> FindCaseless(int folder, const std::string& wanted) {
    Descriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing) return std::nullopt;
    DIR* entries = ::fdopendir(listing.get());
    if (entries == nullptr) return std::nullopt;
    listing.release();
    const std::u16string target = Utf8ToUtf16(wanted);
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (EqualIgnoringCase(Utf8ToUtf16(name), target) && (!found || name < *found)) found = std::string(name);
    }
    ::closedir(entries);
    return found;
}

// The target of a link, read where it lies: from the link's own descriptor when name is empty.
std::optional<std::string> ReadLink(int folder, const char* name) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name, target.data(), target.size());
        if (length < 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// The part of an absolute link target below a root folder, when the target begins with the folder's components.
std::optional<Components> BelowRoot(const fs::path& root, const std::string& target) {
    const Components rootComponents = Split(root.native());
    Components components = Split(target);
    if (components.size() < rootComponents.size()) return std::nullopt;
    for (std::size_t i = 0; i < rootComponents.size(); ++i) {
        if (components[i] != rootComponents[i]) return std::nullopt;
    }
    components.erase(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(rootComponents.size()));
    return components;
}

// The components below the root that a link's target names, the link lying in the folder `base`; none when the
// target leads out of the root. The folders of `base` are real folders (links on the way were resolved), so ".."
// in the target is taken by the components alone.
std::optional<Components> LinkTarget(const RootFolder& root, Components base, const std::string& target) {
    Components rest;
    if (!target.empty() && target.front() == '/') {
        std::optional<Components> below = BelowRoot(root.resolved, target);
        if (!below) below = BelowRoot(root.root, target);
        if (!below) return std::nullopt;
        base.clear();
        rest = std::move(*below);
    } else {
        rest = Split(target);
    }
    for (std::string& component : rest) {
        if (component == ".") continue;
        if (component == "..") {
            if (base.empty()) return std::nullopt;
            base.pop_back();
        } else {
            base.push_back(std::move(component));
        }
    }
    return base;
}

// A run of folders below a folder opened in one step, when no link lies on the way and each is spelt as given.
Descriptor OpenFolders(int folder, const std::string& relative) {
    if (!g_openat2.load(std::memory_order_relaxed)) return Descriptor();
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long descriptor = ::syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
    if (descriptor >= 0) return Descriptor(static_cast<int>(descriptor));
    if (errno == ENOSYS || errno == EPERM) g_openat2.store(false, std::memory_order_relaxed);
    return Descriptor();
}

struct WalkState {
    int links = 0;
    // The leading components that a followed link named: one of them missing means the link leads nowhere.
    std::size_t linked = 0;
    bool partial = false;  // WalkAsFarAsExists
};

FileResult<Location> Walked(const RootFolder& root, Components pending, LastLink last, WalkState& state);

// Whether the link at a name leads somewhere under the root.
FileError CheckLink(const RootFolder& root, Components target, WalkState state) {
    state.linked = target.size();
    state.partial = false;
    const auto reached = Walked(root, std::move(target), LastLink::Follow, state);
    return reached ? FileError::None : reached.error();
}

FileResult<Location> Walked(const RootFolder& root, Components pending, LastLink last, WalkState& state) {
    const Descriptor top(::open(root.root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top) {
        if (!state.partial || (errno != ENOENT && errno != ENOTDIR)) return HostError(errno);
        return Location{root, Descriptor(), std::string(), Join(pending.begin(), pending.end()), false};
    }
    for (;;) {
        Components done;
        Descriptor folder;
        std::size_t next = 0;
        if (pending.size() > 1) {
            const auto lastComponent = pending.end() - 1;
            if (Descriptor folders = OpenFolders(top.get(), Join(pending.begin(), lastComponent))) {
                folder = std::move(folders);
                done.assign(pending.begin(), lastComponent);
                next = done.size();
            }
        }
        if (!folder) {
            folder = Descriptor(::openat(top.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!folder) return HostError(errno);
        }
        std::optional<Components> restart;
        for (; next + 1 < pending.size(); ++next) {
            std::string name = pending[next];
            Descriptor opened(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            int error = opened ? 0 : errno;
            if (error == ENOENT) {
                if (std::optional<std::string> caseless = FindCaseless(folder.get(), name)) {
                    name = std::move(*caseless);
                    opened = Descriptor(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
                    error = opened ? 0 : errno;
                }
            }
            struct stat info {};
            if (opened && ::fstat(opened.get(), &info) != 0) return HostError(errno);
            if (opened && !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode)) error = ENOTDIR;
            if (error != 0) {
                if (error != ENOENT && error != ENOTDIR) return HostError(error);
                if (next < state.linked) return FileError::AccessDenied;
                if (!state.partial) return FileError::PathNotFound;
                // A file on the way keeps the spelling it was found with; what lies below it keeps the given one.
                std::string rest = std::move(name);
                const auto below = pending.begin() + static_cast<std::ptrdiff_t>(next) + 1;
                if (below != pending.end()) rest += '/' + Join(below, pending.end());
                return Location{root, std::move(folder), Join(done.begin(), done.end()), std::move(rest), false};
            }
            if (S_ISLNK(info.st_mode)) {
                if (++state.links > kMostLinks) return FileError::AccessDenied;
                const std::optional<std::string> target = ReadLink(opened.get(), "");
                if (!target) return HostError(errno);
                restart = LinkTarget(root, done, *target);
                if (!restart) return FileError::AccessDenied;
                state.linked = restart->size();
                restart->insert(restart->end(), pending.begin() + static_cast<std::ptrdiff_t>(next) + 1, pending.end());
                break;
            }
            folder = std::move(opened);
            done.push_back(std::move(name));
        }
        if (restart) {
            pending = std::move(*restart);
            continue;
        }
        if (pending.empty()) return Location{root, std::move(folder), std::string(), std::string(), true};

        std::string name = pending.back();
        struct stat info {};
        bool exists = ::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        int error = exists ? 0 : errno;
        if (error == ENOENT) {
            if (std::optional<std::string> caseless = FindCaseless(folder.get(), name)) {
                name = std::move(*caseless);
                exists = ::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
                error = exists ? 0 : errno;
            }
        }
        if (!exists && error != ENOENT) return HostError(error);
        if (!exists && pending.size() <= state.linked) return FileError::AccessDenied;
        if (exists && S_ISLNK(info.st_mode)) {
            if (++state.links > kMostLinks) return FileError::AccessDenied;
            const std::optional<std::string> target = ReadLink(folder.get(), name.c_str());
            if (!target) {
                if (errno == EINVAL) continue;  // no longer a link: walk again
                return HostError(errno);
            }
            std::optional<Components> leadsTo = LinkTarget(root, done, *target);
            if (!leadsTo) return FileError::AccessDenied;
            if (last == LastLink::Follow) {
                pending = std::move(*leadsTo);
                state.linked = pending.size();
                continue;
            }
            if (const FileError refused = CheckLink(root, std::move(*leadsTo), state); refused != FileError::None) {
                return refused;
            }
        }
        return Location{root, std::move(folder), Join(done.begin(), done.end()), std::move(name), exists};
    }
}

}  // namespace

fs::path ResolvedRoot(const fs::path& root) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(root, error);
    return error ? root : resolved;
}

std::string Location::Relative() const {
    if (folderPath.empty()) return name;
    if (name.empty()) return folderPath;
    return folderPath + '/' + name;
}

fs::path Location::HostPath() const {
    const std::string relative = Relative();
    if (relative.empty()) return root.root;
    std::string host = root.root.native();
    if (host.empty() || host.back() != '/') host += '/';
    return fs::path(host + relative);
}

FileResult<Location> Walk(const RootFolder& root, std::vector<std::string> components, LastLink last) {
    WalkState state;
    return Walked(root, std::move(components), last, state);
}

FileResult<Location> WalkAsFarAsExists(const RootFolder& root, std::vector<std::string> components, LastLink last) {
    WalkState state;
    state.partial = true;
    return Walked(root, std::move(components), last, state);
}

FileResult<Location> WalkToEntry(const Location& folder, const std::string& name, LastLink last) {
    Components components = Split(folder.Relative());
    components.push_back(name);
    return Walk(folder.root, std::move(components), last);
}

FileResult<Descriptor> OpenAt(Location& location, int flags, mode_t mode) {
    for (int attempt = 0; attempt <= kMostLinks; ++attempt) {
        const char* name = location.name.empty() ? "." : location.name.c_str();
        Descriptor opened(::openat(location.folder.get(), name, flags | O_NOFOLLOW | O_CLOEXEC, mode));
        int error = opened ? 0 : errno;
        if (opened && (flags & O_PATH) != 0) {
            // O_PATH opens a link itself rather than refusing it.
            struct stat info {};
            if (::fstat(opened.get(), &info) != 0) return HostError(errno);
            if (S_ISLNK(info.st_mode)) error = ELOOP;
        }
        if (error == 0) return opened;
        if (error == ENOENT) return FileError::FileNotFound;
        if (error != ELOOP || location.name.empty()) return HostError(error);
        // A link at the name: walk to where it leads, from the root again.
        auto followed = Walk(location.root, Split(location.Relative()), LastLink::Follow);
        if (!followed) return followed.error();
        location = std::move(*followed);
    }
    return FileError::AccessDenied;
}

}  // namespace platform::devicepath
