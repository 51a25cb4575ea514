#pragma once
// What the executable plugs into the application for subsystems that live outside the shell: the machine
// status watcher, the core script module, the services warmed at launch and released at the end, the icon
// loader and the end of the process. An empty hook does nothing.

#include <functional>
#include <memory>

struct lua_State;

namespace Parvel {

namespace Services {
class MachineStatusWatcher;
}

struct ApplicationHooks {
    using WatcherPtr = std::shared_ptr<Services::MachineStatusWatcher>;

    // Made once in the application's constructor; the application keeps what it returns.
    std::function<WatcherPtr()> createMachineStatusWatcher;
    // Runs for each new script state of a movie the application loads, beside the core script module's own
    // installation (InstallShellScriptModules), for what needs the machine status watcher.
    std::function<void(lua_State*, const WatcherPtr&)> openCoreModule;
    // Run at the end of a launch (opening the databases once) and at destruction (releasing them).
    std::function<void()> warmServices;
    std::function<void()> releaseServices;
    // Run once, at the first frame the application renders.
    std::function<void()> firstFrameRendered;
    // Ends the process after the root package failed its integrity check; by default it exits with
    // kIntegrityFailureExitCode. A hook that returns lets the launch fail with an exception instead.
    std::function<void()> endProcess;
};

// The exit code of a process whose root package failed its integrity check.
constexpr int kIntegrityFailureExitCode = 3;

}  // namespace Parvel
