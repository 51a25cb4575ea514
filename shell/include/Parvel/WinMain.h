#pragma once
// The start of the `Parvel` process: one instance per user, the shell window and the application on it, the
// root movie, power notifications, the own command line run through the same path as a forwarded one, the
// watched registry command line and the message loop. A second start only hands its command line to the
// running shell's window and ends, or waits for a closing shell to go and becomes the shell.

#include "Bstrlib/BString.h"
#include "platform/Window.h"

#include <functional>

namespace Parvel {

// The exit code of a start whose window set-up failed (a second instance, or a start that brought an
// existing shell window forward, ends with 0).
constexpr int kWindowSetUpFailureExitCode = 4;

// The exit code of a start that found the single-instance marker held but whose command line (an empty one for
// a plain start) no shell took: within platform::kCopyDataTimeoutMilliseconds no shell window answered and the
// marker did not come free.
constexpr int kCommandLineNotTakenExitCode = 5;

// The exit code of a start that cannot take or check the single-instance marker: the runtime folder or the
// marker's lock file cannot be used. Such a start never runs as the shell; its line names the path and what is
// wrong.
constexpr int kInstanceMarkerUnusableExitCode = 6;

// The exit code of a shell whose X display went away: it wrote "Parvel: the display went away" to the debug
// output, left its message loop and ended as after a close.
constexpr int kDisplayLostExitCode = 7;

// A shell ended by SIGTERM, SIGINT or SIGHUP exits with this plus the signal's number (the shells' convention:
// 143, 130, 129): it wrote "Parvel: ended by signal N (NAME)" to the debug output, left its message loop and
// ended as after a close (Parvel/TerminationSignals.h). A second start keeps the signals' default action.
constexpr int kSignalExitCodeBase = 128;

// The exit code of a start that holds the single-instance marker but cannot open the X display that DISPLAY names
// (a server that is gone or restarting): it wrote "Parvel: the display <name> cannot be opened" to the debug
// output and runs no shell. Without a display named the shell plays headless.
constexpr int kDisplayUnavailableExitCode = 8;

// What the one running shell takes only while it holds the single-instance marker, and gives back before it gives
// the marker up: the device's state (the hive files, the display, the device programs of this process). A start
// that waited for a closing shell thus reads what that shell saved last, and a closing shell touches nothing its
// successor uses.
struct InstanceResources {
    // Runs once this start holds the marker, before the shell window is made; 0, or the exit code that ends the
    // start there.
    std::function<int()> take;
    // Runs after the application was taken down, before the marker is released; only after `take` ran.
    std::function<void()> giveBack;
};
void SetInstanceResources(InstanceResources resources);

// How the window set-up ended.
enum class WindowSetUp {
    Shown,           // the shell window exists and is shown
    FoundExisting,   // a shell window was there already and was brought forward
    Failed,          // hashed paths, class registration or window creation failed
};

// The process's entry: the message loop's exit code for the first instance (kDisplayLostExitCode when the
// display went away, kSignalExitCodeBase + N after an ending signal; a start that finds the marker held becomes
// it when the marker comes free while it waits); for a second instance 0 once the running shell took its command
// line and kCommandLineNotTakenExitCode otherwise; 0 for a start that found the shell window,
// kWindowSetUpFailureExitCode when the window set-up failed, kInstanceMarkerUnusableExitCode when the marker
// cannot be used. Exceptions of the launch leave it.
int WinMain(platform::HINSTANCE instance, platform::HINSTANCE previousInstance, const char16_t* commandLine,
            int showCommand);

// Registers the shell with the platform, applies hashed paths when configured, makes the application and the
// shell window and shows it.
WindowSetUp InitInstance(platform::HINSTANCE instance, int showCommand);

// Asks the platform to post the home key (102037) to windows of the class.
void RegisterHomeButton(const char16_t* valueName);

// The main dispatcher's posted signal: wakes the shell window for one item (any thread).
void PostDispatcherWakeUp();
// The main dispatcher's signal for work posted for when idle: the same wake-up as an idle message, which the
// shell's thread takes after its input and painting and only after a turn that drew (any thread).
void PostDispatcherIdleWakeUp();

// The application's visibility listener: brings back the platform screen that typing reached and asks for
// a frame.
void OnShellBecameVisible();

// The command line a first start runs: " --home " before its own, unless it switches to a page or the
// shell starts in landscape.
Bstrlib::BString DefaultCommandLine(const Bstrlib::BString& commandLine);

// The engine's hashed-path start-up that InitInstance calls ("Parvel" as the suffix); replaceable for tests.
using HashPathsStartup = int (*)(const char16_t* suffix);
void SetHashPathsStartup(HashPathsStartup startup);

}  // namespace Parvel
