#include "platform/Settings.h"

#include "Way.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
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

}  // namespace

fs::path RuntimeFolderPath() {
    if (auto folder = Variable("PARVEL_RUNTIME_DIR")) return WithoutTrailingSeparator(*folder);
    if (auto base = Variable("XDG_RUNTIME_DIR")) return WithoutTrailingSeparator(*base / "parvel");
    return fs::path("/tmp") / ("parvel-" + std::to_string(::geteuid()));
}

RuntimeFolder CheckRuntimeFolder() {
    RuntimeFolder folder{RuntimeFolderPath(), {}, {}};
    const auto refuse = [&folder](const std::string& verdict) {
        folder.problem = "the runtime folder " + folder.path.string() + " cannot be " + verdict;
        return folder;
    };
    // The way first, before anything is made there: a folder made or used where another user could swap it
    // would hand that user our locks and sockets.
    WayVerdict way = JudgeWay(folder.path);
    if (!way.problem.empty()) return refuse(way.problem);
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
    if ((mode & 077) != 0) return refuse("used: it may be entered by other users (mode " + OctalMode(mode) + ")");
    if (mode != 0700) return refuse("used: its mode is " + OctalMode(mode) + ", not 0700");
    folder.place = std::move(way.place);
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
