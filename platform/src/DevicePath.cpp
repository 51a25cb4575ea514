/*
 * Turns device paths into places under one host folder. A path is split into components, with ".."
 * settled on the text alone, and the names are converted to UTF-8 before a walker looks for them
 * on the host. HostPath and Locate share this route through Reach and differ in the walker they
 * pass. The root, its resolved form and the redirection share one mutex, and the root is worked
 * out on first use unless it was set before.
 */
#include "platform/DevicePath.h"

#include "devicepath/Locate.h"

#include "platform/Settings.h"
#include "platform/Text.h"

#include <mutex>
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

MappingState& State() {
    static MappingState state;
    return state;
}

fs::path DefaultRoot() {
    // The configured root wins, then a "device" folder beside the executable; if the executable's
    // link cannot be read, "device" under the current directory is used.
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
    // A path that ends in a separator has no filename: "/srv/device/" becomes "/srv/device". The
    // host's own root "/" is left as it is.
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
    // A trailing separator leaves start equal to the size, which gives one last empty component
    // that is dropped. "\a\..\b" is read as "", "a", "..", "b" and leaves only "b".
    while (start <= devicePath.size()) {
        std::size_t end = start;
        while (end < devicePath.size() && !IsSeparator(devicePath[end])) ++end;
        const std::u16string_view component = devicePath.substr(start, end - start);
        if (component == u"..") {
            // Climbing above the device root is refused rather than stopped at the root.
            if (components.empty()) return FileError::AccessDenied;
            components.pop_back();
        } else if (!component.empty() && component != u".") {
            for (const char16_t unit : component) {
                // The colon is among the forbidden units, so a path with a drive letter such as
                // "C:\x" fails here, as does a search pattern with '*' or '?'.
                if (IsForbidden(unit)) return FileError::InvalidName;
            }
            components.emplace_back(component);
        }
        start = end + 1;
    }
    return components;
}

// The host names of a device path's components.
FileResult<std::vector<std::string>> HostComponents(std::u16string_view devicePath) {
    auto components = Components(devicePath);
    if (!components) return components.error();
    std::vector<std::string> names;
    names.reserve(components->size());
    for (const std::u16string& component : *components) names.push_back(Utf16ToUtf8(component));
    return names;
}

using Walker = FileResult<devicepath::Location> (*)(const devicepath::RootFolder&, std::vector<std::string>,
                                                    devicepath::LastLink);

devicepath::RootFolder CurrentRoots() {
    MappingState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    // Both forms of the root are set under the same lock, so a caller's copy holds a matching
    // pair. The mutex is not recursive: nothing called while it is held may ask for the root
    // again.
    if (state.root.empty()) {
        state.root = NormalisedRoot(DefaultRoot());
        state.resolvedRoot = devicepath::ResolvedRoot(state.root);
    }
    return devicepath::RootFolder{state.root, state.resolvedRoot};
}

// Where a device path leads, the redirection's alternative first when it names something that exists.
FileResult<devicepath::Location> Reach(std::u16string_view devicePath, devicepath::LastLink last, Walker walk) {
    const devicepath::RootFolder roots = CurrentRoots();
    PathRedirection redirection;
    {
        MappingState& state = State();
        const std::lock_guard<std::mutex> guard(state.lock);
        redirection = state.redirection;
    }
    // The redirection runs outside the lock: it may itself ask for canonical paths.
    if (redirection) {
        if (const std::optional<std::u16string> alternative = redirection(devicePath)) {
            // An alternative that is malformed, cannot be walked or does not exist is dropped
            // without an error, and the path as given is used. A new file is therefore placed at
            // the original path.
            if (auto components = HostComponents(*alternative)) {
                auto located = walk(roots, std::move(*components), last);
                if (located && located->exists) return located;
            }
        }
    }
    auto components = HostComponents(devicePath);
    if (!components) return components.error();
    return walk(roots, std::move(*components), last);
}

}  // namespace

void SetDeviceRoot(const fs::path& hostPath) {
    MappingState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    // An empty path puts the default root back.
    state.root = NormalisedRoot(hostPath.empty() ? DefaultRoot() : hostPath);
    state.resolvedRoot = devicepath::ResolvedRoot(state.root);
}

fs::path GetDeviceRoot() { return CurrentRoots().root; }

FileResult<std::u16string> CanonicalDevicePath(std::u16string_view devicePath) {
    auto components = Components(devicePath);
    if (!components) return components.error();
    std::u16string canonical;
    // Works on the text only and looks nothing up, so letter case stays as given: "a/./b\..\c"
    // becomes "\a\c". A path with no components left is the root, "\".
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
    auto located = Reach(devicePath, devicepath::LastLink::Name, &devicepath::WalkAsFarAsExists);
    if (!located) return located.error();
    return located->HostPath();
}

namespace devicepath {

FileResult<Location> Locate(std::u16string_view devicePath, LastLink last) { return Reach(devicePath, last, &Walk); }

}  // namespace devicepath

}  // namespace platform
