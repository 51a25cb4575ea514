#include "platform/Launch.h"

#include "InProcessPrograms.h"
#include "Journal.h"
#include "LaunchMap.h"
#include "Reaper.h"
#include "platform/Errors.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Window.h"

#include <spawn.h>

#include <csignal>

extern char** environ;

namespace platform {
namespace {

// A started program begins with every signal unblocked and at its default action, whatever this process blocks
// or ignores for itself (the shell blocks its ending signals and ignores SIGPIPE): otherwise SIGTERM could never
// stop it, and a reader gone would not end it.
class FreshSignals {
public:
    FreshSignals() {
        ::posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, signal);
        ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~FreshSignals() { ::posix_spawnattr_destroy(&attributes_); }
    FreshSignals(const FreshSignals&) = delete;
    FreshSignals& operator=(const FreshSignals&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// Starts the host program with the command line's arguments; the child's id, or 0 when it could not start.
// Its exit is collected by the reaper so that no zombie stays behind.
DWORD Spawn(const std::filesystem::path& program, std::u16string_view commandLine) {
    std::vector<std::string> arguments{program.string()};
    for (const std::u16string& argument : CommandLineToArgv(commandLine)) arguments.push_back(Utf16ToUtf8(argument));
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const FreshSignals signals;
    if (::posix_spawnp(&child, argv[0], nullptr, signals.get(), argv.data(), environ) != 0) return 0;
    launch::Reap(child);
    return static_cast<DWORD>(child);
}

// The journal entry of a launch before it is known whether it started.
launch_simulation::Launch Entry(std::u16string call, const char16_t* image, std::u16string commandLine, DWORD flags,
                                const SHELLEXECUTEINFO* shellInfo) {
    launch_simulation::Launch entry{std::move(call), image, std::move(commandLine), flags, false};
    if (shellInfo != nullptr) {
        entry.verb = shellInfo->lpVerb != nullptr ? shellInfo->lpVerb : u"";
        entry.show = shellInfo->nShow;
        entry.owner = shellInfo->hwnd;
    }
    return entry;
}

BOOL Launch(std::u16string call, const char16_t* image, const char16_t* commandLine, DWORD flags,
            PROCESS_INFORMATION* info, const SHELLEXECUTEINFO* shellInfo = nullptr) {
    if (info != nullptr) *info = PROCESS_INFORMATION{nullptr, nullptr, 0, 0};
    if (image == nullptr || *image == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string arguments = commandLine != nullptr ? commandLine : u"";
    if (const auto program = launch::InProcessProgramFor(image)) {
        const bool started = (*program)(arguments);
        auto entry = Entry(std::move(call), image, arguments, flags, shellInfo);
        entry.started = started;
        launch::Record(entry);
        if (!started) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        if (info != nullptr) info->dwProcessId = GetCurrentProcessId();
        return 1;
    }
    DWORD child = 0;
    bool mapped = false;
    if (const auto map = settings::LaunchMap()) {
        if (const auto program = launch::MappedProgram(*map, image)) {
            mapped = true;
            child = Spawn(*program, arguments);
        }
    }
    auto entry = Entry(std::move(call), image, arguments, flags, shellInfo);
    entry.started = child != 0;
    launch::Record(entry);
    if (mapped && child == 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (info != nullptr) info->dwProcessId = child;
    return 1;
}

}  // namespace

BOOL CreateProcess(const char16_t* image, const char16_t* commandLine, const void*, const void*, BOOL,
                   DWORD creationFlags, void*, const char16_t*, void*, PROCESS_INFORMATION* info) {
    return Launch(u"CreateProcess", image, commandLine, creationFlags, info);
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Launch(u"ShellExecuteEx", info->lpFile, info->lpParameters, info->fMask, nullptr, info);
}

}  // namespace platform
