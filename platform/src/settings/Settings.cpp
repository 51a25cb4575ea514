#include "platform/Settings.h"

#include "platform/Text.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::settings {
namespace fs = std::filesystem;

namespace {

std::optional<fs::path> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

// The folder itself, however the path is spelled: "run/", "run/." and "./run" all name "run". A trailing
// separator would make the system follow a link in the folder's place (lstat("run/") describes the link's target),
// so the check and every later use go by the one spelling without it.
fs::path WithoutTrailingSeparator(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

std::string Octal(unsigned mode) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", mode);
    return octal;
}

// Why another user could swap what lies below a folder on the way to the runtime folder, for the first such folder;
// empty when none can. Another user may rename an entry of a folder and put a link in its place when the folder
// lets users other than its owner write (group or others) without the sticky bit, which keeps each entry to its
// owner; and the folder's owner may always, unless that is this user or root. Either way a check of the runtime
// folder and a later use of its path could then meet different folders. The folders looked at are each folder of
// the path as spelt (followed through links) and each folder above the parent's resolved place. A parent that does
// not resolve is no matter here: making the folder then fails and says why.
std::string SwappableFolderAbove(const fs::path& folder) {
    std::error_code error;
    fs::path absolute = fs::absolute(folder, error);
    if (error) return {};
    std::vector<fs::path> above;
    for (fs::path at = absolute.parent_path();; at = at.parent_path()) {
        above.push_back(at);
        if (at == at.parent_path()) break;
    }
    char resolved[PATH_MAX];
    if (::realpath(absolute.parent_path().c_str(), resolved) == nullptr) return {};
    for (fs::path at = resolved;; at = at.parent_path()) {
        above.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (const fs::path& at : above) {
        struct stat status {};
        if (::stat(at.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
        const std::string named = at == absolute.parent_path() ? "its parent folder " + at.string()
                                                               : "the folder " + at.string() + " above it";
        if (status.st_uid != ::geteuid() && status.st_uid != 0) {
            return named + " belongs to user " + std::to_string(status.st_uid);
        }
        if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (status.st_mode & S_ISVTX) == 0) {
            return named + " may be written by other users without the sticky bit (mode " +
                   Octal(status.st_mode & 07777) + ")";
        }
    }
    return {};
}

}  // namespace

fs::path RuntimeFolderPath() {
    if (auto folder = Variable("PARVEL_RUNTIME_DIR")) return WithoutTrailingSeparator(*folder);
    if (auto base = Variable("XDG_RUNTIME_DIR")) return WithoutTrailingSeparator(*base / "parvel");
    return fs::path("/tmp") / ("parvel-" + std::to_string(::geteuid()));
}

RuntimeFolder CheckRuntimeFolder() {
    RuntimeFolder folder{RuntimeFolderPath(), {}};
    const auto refuse = [&folder](const std::string& verdict) {
        folder.problem = "the runtime folder " + folder.path.string() + " cannot be " + verdict;
        return folder;
    };
    if (const std::string swappable = SwappableFolderAbove(folder.path); !swappable.empty()) {
        return refuse("used: " + swappable);
    }
    // A folder removed between its making and its check (a clean-up at work) is made once more before the check
    // gives up: a running holder puts it back anyway, and a start should not fail for the moment it was gone.
    struct stat status {};
    for (int look = 0;; ++look) {
        if (::mkdir(folder.path.c_str(), 0700) == 0) {
            // Made here: the umask may have taken the owner's own rights. A folder found existing is only checked,
            // since it may be another program's, and changing it could open it or take it from its owner.
            ::chmod(folder.path.c_str(), 0700);
        } else if (errno != EEXIST) {
            return refuse("made: " + std::generic_category().message(errno));
        }
        // lstat: a symbolic link planted in the folder's place must not redirect our locks and sockets.
        if (::lstat(folder.path.c_str(), &status) == 0) break;
        if (errno != ENOENT || look == 1) return refuse("used: " + std::generic_category().message(errno));
    }
    if (S_ISLNK(status.st_mode)) return refuse("used: it is a symbolic link");
    if (!S_ISDIR(status.st_mode)) return refuse("used: it is not a folder");
    if (status.st_uid != ::geteuid()) return refuse("used: it belongs to user " + std::to_string(status.st_uid));
    const unsigned mode = status.st_mode & 0777;
    if ((mode & 077) != 0) return refuse("used: it may be entered by other users (mode " + Octal(mode) + ")");
    if (mode != 0700) return refuse("used: its mode is " + Octal(mode) + ", not 0700");
    return folder;
}

std::optional<fs::path> PrivateRuntimeFolder() {
    RuntimeFolder folder = CheckRuntimeFolder();
    if (!folder.problem.empty()) return std::nullopt;
    return std::move(folder.path);
}

std::optional<fs::path> DeviceRoot() { return Variable("PARVEL_DEVICE_ROOT"); }
std::optional<fs::path> LaunchJournal() { return Variable("PARVEL_LAUNCH_JOURNAL"); }
std::optional<fs::path> LaunchMap() { return Variable("PARVEL_LAUNCH_MAP"); }
std::optional<fs::path> FrameTapFolder() { return Variable("PARVEL_FRAME_TAP"); }
std::optional<fs::path> PluginFolder() { return Variable("PARVEL_PLUGIN_DIR"); }

bool FrameTapEveryFrame() {
    const char* value = std::getenv("PARVEL_FRAME_TAP_EACH");
    return value != nullptr && std::string(value) == "1";
}

bool StopBeforeStage() {
    const char* value = std::getenv("PARVEL_TEST_STOP_BEFORE_STAGE");
    return value != nullptr && std::string(value) == "1";
}

std::uint16_t SystemLanguage() {
    constexpr std::uint16_t kEnglishUnitedStates = 1033;
    const char* value = std::getenv("PARVEL_SYSTEM_LANGUAGE");
    if (value == nullptr || *value == '\0') return kEnglishUnitedStates;
    char* end = nullptr;
    const unsigned long number = std::strtoul(value, &end, 10);
    return *end == '\0' && number >= 1 && number <= 65535 ? static_cast<std::uint16_t>(number) : kEnglishUnitedStates;
}

MakerPrograms MakerProgramNames() {
    MakerPrograms programs;
    const auto replace = [](const char* name, std::u16string& value) {
        const char* text = std::getenv(name);
        if (text != nullptr && *text != '\0') value = Utf8ToUtf16(text);
    };
    replace("PARVEL_PROGRAM_WIFI", programs.wirelessSettings);
    replace("PARVEL_PROGRAM_CAMERA", programs.camera);
    replace("PARVEL_PROGRAM_SIM_MANAGER", programs.simManager);
    replace("PARVEL_PROGRAM_AUDIO_BOOST", programs.audioBoost);
    replace("PARVEL_PROGRAM_MUTE", programs.mute);
    replace("PARVEL_PROGRAM_GROUP_SENDING", programs.groupSending);
    replace("PARVEL_PROGRAM_ALBUM", programs.albumViewer);
    replace("PARVEL_ALBUM_WINDOW_CLASS", programs.albumViewerWindowClass);
    return programs;
}

OperatorPrograms OperatorProgramNames() {
    OperatorPrograms programs;
    for (auto [name, value] : {std::pair{"PARVEL_PROGRAM_CALL_PLAN", &programs.callPlan},
                               std::pair{"PARVEL_PROGRAM_DEVICE_STATUS", &programs.deviceStatus}}) {
        const char* text = std::getenv(name);
        if (text != nullptr && *text != '\0') *value = Utf8ToUtf16(text);
    }
    return programs;
}

}  // namespace platform::settings
