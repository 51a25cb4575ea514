#include "platform/DevicePath.h"

#include "devicepath/Containment.h"

#include "platform/Settings.h"
#include "platform/Text.h"

#include <algorithm>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

struct MappingState {
    std::mutex lock;
    fs::path root;  // empty until set or first used
    fs::path resolvedRoot;  // the root with its own links resolved
    PathRedirection redirection;
};

struct Roots {
    fs::path root;
    fs::path resolved;
};

MappingState& State() {
    static MappingState state;
    return state;
}

fs::path DefaultRoot() {
    if (auto configured = settings::DeviceRoot()) return *configured;
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::absolute("device", error);
    return executable.parent_path() / "device";
}

// Absolute, normalised and without a trailing separator, so that the root compares equal to the mapping of "\".
fs::path NormalisedRoot(const fs::path& hostPath) {
    std::error_code error;
    fs::path root = fs::absolute(hostPath, error).lexically_normal();
    if (!root.has_filename() && root != root.root_path()) root = root.parent_path();
    return root;
}

bool IsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

bool IsForbidden(char16_t unit) {
    return unit < 0x20 || std::u16string_view(u"<>:\"|?*").find(unit) != std::u16string_view::npos;
}

// Splits a device path into its resolved components (no "", "." or "..").
FileResult<std::vector<std::u16string>> Components(std::u16string_view devicePath) {
    if (devicePath.empty()) return FileError::PathNotFound;
    std::vector<std::u16string> components;
    std::size_t start = 0;
    while (start <= devicePath.size()) {
        std::size_t end = start;
        while (end < devicePath.size() && !IsSeparator(devicePath[end])) ++end;
        const std::u16string_view component = devicePath.substr(start, end - start);
        if (component == u"..") {
            if (components.empty()) return FileError::AccessDenied;
            components.pop_back();
        } else if (!component.empty() && component != u".") {
            for (const char16_t unit : component) {
                if (IsForbidden(unit)) return FileError::InvalidName;
            }
            components.emplace_back(component);
        }
        start = end + 1;
    }
    return components;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    }
    return true;
}

// The host name in folder that equals component without regard to case (the first in byte order), if any.
std::optional<std::string> FindCaseless(const fs::path& folder, std::u16string_view component) {
    std::optional<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (EqualIgnoringCase(Utf8ToUtf16(name), component) && (!found || name < *found)) found = std::move(name);
    }
    return found;
}

bool Exists(const fs::path& hostPath) {
    std::error_code error;
    return fs::exists(fs::symlink_status(hostPath, error));
}

// The host name of a device path below the root exactly as written ('/' between its components), when each of
// its components is a plain name (not empty, "." or "..", without a unit names may not hold); none otherwise.
std::optional<std::string> PlainRelativeName(std::u16string_view devicePath) {
    if (!devicePath.empty() && IsSeparator(devicePath.front())) devicePath.remove_prefix(1);
    std::size_t start = 0;
    while (start <= devicePath.size()) {
        std::size_t end = start;
        while (end < devicePath.size() && !IsSeparator(devicePath[end])) ++end;
        const std::u16string_view component = devicePath.substr(start, end - start);
        if (component.empty() || component == u"." || component == u"..") return std::nullopt;
        for (const char16_t unit : component) {
            if (IsForbidden(unit)) return std::nullopt;
        }
        start = end + 1;
    }
    // Separators are single units, so the name converts whole and its separators become the host's.
    std::string relative = Utf16ToUtf8(devicePath);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return relative;
}

std::string Joined(const fs::path& root, const std::string& relative) {
    std::string host = root.native();
    if (host.empty() || host.back() != '/') host += '/';
    return host + relative;
}

// Whether a host name exists, without making a path of it.
bool NameExists(const std::string& hostName) {
    struct stat info {};
    return ::lstat(hostName.c_str(), &info) == 0;
}

// The mapped name below the root, '/' between its components (empty for the root itself).
std::string RelativeTo(const fs::path& root, const fs::path& host) {
    const std::string& text = host.native();
    std::size_t start = root.native().size();
    while (start < text.size() && text[start] == '/') ++start;
    return start < text.size() ? text.substr(start) : std::string();
}

FileResult<fs::path> Map(const Roots& roots, std::u16string_view devicePath) {
    // A name that exists as written maps to itself, component by component: one look-up instead of one a
    // component (every folder on the way exists when the whole name does). Without a link on its way it needs
    // no further check either.
    if (std::optional<std::string> written = PlainRelativeName(devicePath)) {
        if (devicepath::ExistsWithoutLinks(roots.resolved, *written)) return fs::path(Joined(roots.root, *written));
        std::string host = Joined(roots.root, *written);
        if (NameExists(host)) {
            if (!devicepath::StaysUnderRoot(roots.resolved, *written)) return FileError::AccessDenied;
            return fs::path(std::move(host));
        }
    }
    auto components = Components(devicePath);
    if (!components) return components.error();
    fs::path host = roots.root;
    bool matching = true;  // false once a component is missing: nothing below it exists either
    for (const std::u16string& component : *components) {
        std::string name = Utf16ToUtf8(component);
        if (matching && !Exists(host / name)) {
            if (auto caseless = FindCaseless(host, component)) {
                name = std::move(*caseless);
            } else {
                matching = false;
            }
        }
        host /= name;
    }
    // A link inside the root may lead out of it: such a name is refused for every use, reading included.
    if (!devicepath::StaysUnderRoot(roots.resolved, RelativeTo(roots.root, host))) return FileError::AccessDenied;
    return host;
}

Roots CurrentRoots() {
    MappingState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (state.root.empty()) {
        state.root = NormalisedRoot(DefaultRoot());
        state.resolvedRoot = devicepath::ResolvedRoot(state.root);
    }
    return Roots{state.root, state.resolvedRoot};
}

}  // namespace

void SetDeviceRoot(const fs::path& hostPath) {
    MappingState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    state.root = NormalisedRoot(hostPath.empty() ? DefaultRoot() : hostPath);
    state.resolvedRoot = devicepath::ResolvedRoot(state.root);
}

fs::path GetDeviceRoot() { return CurrentRoots().root; }

FileResult<std::u16string> CanonicalDevicePath(std::u16string_view devicePath) {
    auto components = Components(devicePath);
    if (!components) return components.error();
    std::u16string canonical;
    for (const std::u16string& component : *components) {
        canonical += u'\\';
        canonical += component;
    }
    return canonical.empty() ? std::u16string(u"\\") : canonical;
}

void SetPathRedirection(PathRedirection redirection) {
    MappingState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    state.redirection = std::move(redirection);
}

FileResult<fs::path> HostPath(std::u16string_view devicePath) {
    const Roots roots = CurrentRoots();
    PathRedirection redirection;
    {
        MappingState& state = State();
        const std::lock_guard<std::mutex> guard(state.lock);
        redirection = state.redirection;
    }
    // The redirection runs outside the lock: it may itself ask for canonical paths.
    if (redirection) {
        if (const std::optional<std::u16string> alternative = redirection(devicePath)) {
            auto mapped = Map(roots, *alternative);
            if (mapped && Exists(*mapped)) return mapped;
        }
    }
    return Map(roots, devicePath);
}

}  // namespace platform
