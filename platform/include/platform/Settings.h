#pragma once
// Settings of the running system that have no place on the command line (the shell's parser refuses options
// it does not know), read from environment variables at each call:
//
//   PARVEL_DEVICE_ROOT     host folder of the device's file system
//   PARVEL_RUNTIME_DIR     private folder for locks and sockets (default $XDG_RUNTIME_DIR/parvel, else
//                          /tmp/parvel-<uid>)
//   PARVEL_LAUNCH_JOURNAL  file that every program launch is appended to
//   PARVEL_LAUNCH_MAP      file of "image=host program" lines: the only images that really start
//   PARVEL_FRAME_TAP       folder that rendered frames are saved to as numbered PNG files
//   PARVEL_FRAME_TAP_EACH  "1": save every frame, not only the last of a render burst
//   PARVEL_PLUGIN_DIR      the one folder that device libraries load from, as plugins (platform/Library.h)
//   PARVEL_SYSTEM_LANGUAGE the system's default language id (decimal; default 1033, English, United States)
//   PARVEL_TEST_STOP_BEFORE_STAGE
//                          "1": a start stops itself (SIGSTOP) just before it makes its stage, for a test to take
//                          the display away at that moment and let it go on (SIGCONT)
//   PARVEL_PROGRAM_WIFI, PARVEL_PROGRAM_CAMERA, PARVEL_PROGRAM_SIM_MANAGER, PARVEL_PROGRAM_AUDIO_BOOST,
//   PARVEL_PROGRAM_MUTE, PARVEL_PROGRAM_GROUP_SENDING, PARVEL_PROGRAM_ALBUM, PARVEL_ALBUM_WINDOW_CLASS
//                          the device maker's own programs that the shell opens, and the album viewer's window
//                          class (defaults: MakerPrograms below)
//   PARVEL_PROGRAM_CALL_PLAN, PARVEL_PROGRAM_DEVICE_STATUS
//                          the operator edition's call-plan and device-status programs (defaults:
//                          OperatorPrograms below)

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::settings {

// The runtime folder's path, lexically normal and without a trailing separator ("run/." gives "run"), so that
// no spelling makes the checks below follow a link in the folder's place; nothing is created.
std::filesystem::path RuntimeFolderPath();

// The runtime folder as this process finds it: its way judged first (no step of it that another user could
// change: each folder and link on it is looked at as it is), then the folder made when missing (mode 0700 whatever
// the umask) and checked to be a real folder (no link) of this user with mode 0700. An existing folder is never
// changed.
struct RuntimeFolder {
    std::filesystem::path path;
    // Empty when the folder may be used; else one sentence naming the path and what is wrong ("the runtime
    // folder /tmp/parvel-0 cannot be used: it is a symbolic link").
    std::string problem;
    // When usable: where the folder lies, its parent with every link resolved, then its own name ("/run/x" for
    // "/var/run/x" when /var/run leads to /run), as the check found it. Empty when refused.
    std::filesystem::path place;
};
RuntimeFolder CheckRuntimeFolder();

// The runtime folder when CheckRuntimeFolder finds it usable; nullopt otherwise: nothing private may live there.
std::optional<std::filesystem::path> PrivateRuntimeFolder();

// The optional settings: nullopt when the variable is missing or empty.
std::optional<std::filesystem::path> DeviceRoot();
std::optional<std::filesystem::path> LaunchJournal();
std::optional<std::filesystem::path> LaunchMap();
std::optional<std::filesystem::path> FrameTapFolder();
std::optional<std::filesystem::path> PluginFolder();
bool FrameTapEveryFrame();

// Whether a start stops itself just before it makes its stage (a test's hold).
bool StopBeforeStage();
// A value that is not a number from 1 to 65535 counts as missing.
std::uint16_t SystemLanguage();

// The device maker's programs, by the file names the device knows them by.
struct MakerPrograms {
    std::u16string wirelessSettings = u"WirelessSettings.exe";
    std::u16string camera = u"Camera.exe";
    std::u16string simManager = u"SimManager.exe";
    std::u16string audioBoost = u"AudioBoost.exe";
    std::u16string mute = u"Mute.exe";
    std::u16string groupSending = u"\\Windows\\GroupSending.exe";
    std::u16string albumViewer = u"AlbumViewer.exe";
    std::u16string albumViewerWindowClass = u"AlbumViewerWindow";
};
// The defaults, each replaced by its variable when that is set.
MakerPrograms MakerProgramNames();

// The operator edition's own programs.
struct OperatorPrograms {
    std::u16string callPlan = u"\\Windows\\CallPlan.exe";
    std::u16string deviceStatus = u"\\Windows\\DeviceStatus.exe";
};
// The defaults, each replaced by its variable when that is set.
OperatorPrograms OperatorProgramNames();

}  // namespace platform::settings
