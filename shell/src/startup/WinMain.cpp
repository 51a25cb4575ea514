#include "Parvel/WinMain.h"

#include "Parvel/Application.h"
#include "Parvel/PowerQueue.h"
#include "Parvel/RenderLoop.h"
#include "Parvel/ShellEnding.h"
#include "Parvel/ShellMessages.h"
#include "Parvel/ShellState.h"
#include "Parvel/TerminationSignals.h"

#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/LastError.h"
#include "platform/Messages.h"
#include "platform/Mutex.h"
#include "platform/RegistryNotify.h"
#include "platform/RuntimeFiles.h"
#include "platform/Text.h"
#include "platform/WindowSharing.h"
#include "platform/XDisplay.h"

#include <boost/signals2/connection.hpp>

#include <optional>
#include <string>

namespace Parvel {

namespace {

constexpr platform::UINT_PTR kCopyDataCommandLine = 1;

// How often a start that found the marker held but no shell window to take its line looks again.
constexpr platform::DWORD kLookAgainMilliseconds = 50;

// The single-instance marker, released however WinMain ends.
class InstanceMarker {
public:
    enum class State { Held, HeldElsewhere, Unusable };

    InstanceMarker() { Take(); }
    ~InstanceMarker() { Close(); }
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;

    // Tries (again) to take the marker; its state then.
    State Take() {
        Close();
        handle_ = platform::CreateMutex(nullptr, 0, u"Parvel");
        if (handle_ == nullptr) {
            state_ = State::Unusable;
            problem_ = platform::NamedMutexProblem();
        } else {
            state_ = platform::GetLastError() == platform::ERROR_ALREADY_EXISTS ? State::HeldElsewhere : State::Held;
        }
        return state_;
    }
    State GetState() const { return state_; }
    // The mutex's handle (null when Unusable).
    platform::HANDLE Handle() const { return handle_; }
    // Why the marker cannot be taken or checked, naming the path (Unusable only).
    const std::string& Problem() const { return problem_; }

private:
    void Close() {
        if (handle_ == nullptr) return;
        platform::ReleaseMutex(handle_);
        platform::CloseHandle(handle_);
        handle_ = nullptr;
    }

    platform::HANDLE handle_ = nullptr;
    State state_ = State::Unusable;
    std::string problem_;
};

// Hands the command line to a shell window, the own one included, as a copy-data message of kind 1 with the
// characters and no terminating zero (none for an empty line). True when the window answered within the
// time-out.
bool SendCommandLine(platform::HWND window, const Bstrlib::BString& commandLine, platform::DWORD milliseconds) {
    const platform::COPYDATASTRUCT data{kCopyDataCommandLine,
                                        static_cast<platform::DWORD>(commandLine.length() * sizeof(char16_t)),
                                        commandLine.data()};
    platform::DWORD_PTR result = 0;
    return platform::SendMessageTimeout(window, platform::WM_COPYDATA, 0, reinterpret_cast<platform::LPARAM>(&data),
                                        0, milliseconds, &result) != 0;
}

enum class HandOver {
    Taken,           // the running shell took the line
    NotTaken,        // no shell took it in time, and the marker stayed held
    MarkerTaken,     // the marker came free and this start holds it now: it is the shell
    MarkerUnusable,  // the marker can no longer be checked
};

// A start that found the marker held hands its line to the running shell's window; a plain start hands an
// empty line, which the shell runs as nothing, so that it too ends with 0 only when a shell answered. With no
// window that takes the line (a closing shell has withdrawn it, or the holder is no shell) it looks again at
// intervals, for a window or for the marker coming free, until kCopyDataTimeoutMilliseconds have passed. The
// whole hand-over keeps that limit: finding the window (whose listener may be slow to take the probe) and sending
// to it each get only what is left of it. A line reported not taken is never run, so handing it to another
// window afterwards cannot run it twice.
HandOver HandToRunningShell(InstanceMarker& marker, const Bstrlib::BString& line) {
    const platform::DWORD start = platform::GetTickCount();
    const auto timeLeft = [start] {
        const platform::DWORD waited = platform::GetTickCount() - start;
        return waited < platform::kCopyDataTimeoutMilliseconds ? platform::kCopyDataTimeoutMilliseconds - waited : 0;
    };
    for (;;) {
        platform::DWORD left = timeLeft();
        if (left == 0) return HandOver::NotTaken;
        if (const platform::HWND window = platform::FindWindowWithin(u"Parvel", left)) {
            left = timeLeft();
            if (left > 0 && SendCommandLine(window, line, left)) return HandOver::Taken;
        }
        switch (marker.Take()) {
            case InstanceMarker::State::Held:
                return HandOver::MarkerTaken;
            case InstanceMarker::State::Unusable:
                return HandOver::MarkerUnusable;
            case InstanceMarker::State::HeldElsewhere:
                break;
        }
        platform::Sleep(kLookAgainMilliseconds);
    }
}

// Writes "Parvel: <text>" on a line of the debug output (standard error).
void Say(const std::string& text) {
    platform::OutputDebugString(platform::Utf8ToUtf16("Parvel: " + text + "\n").c_str());
}

// The display went away (on the display's watch, whatever the UI thread is doing): the shell ends with 7 in the
// order of a close, unless another ending was decided first. A frame whose swap met the break never comes back
// from the driver, and no orderly teardown can wait for it: after a grace the process ends at once.
void OnDisplayLost() {
    constexpr unsigned kDriverGraceMilliseconds = 2000;
    DecideDisplayLoss();
    if (!platform::WaitForXDriverCalls(kDriverGraceMilliseconds)) EndShellAtOnce();
}

// A thread failed for good on the lost display (a fault inside the driver, a failure nothing caught; it waits
// for the process's end): the shell ends as the display's loss, without the orderly teardown that thread would
// run.
void OnDriverFault() {
    DecideDisplayLoss();
    EndShellAtOnce();
}

InstanceResources& TheInstanceResources() {
    static InstanceResources resources;
    return resources;
}

// What the shell took while it holds the marker, given back on every way out of WinMain after taking it.
class HeldResources {
public:
    HeldResources() = default;
    ~HeldResources() {
        if (taken_ && TheInstanceResources().giveBack) TheInstanceResources().giveBack();
    }
    HeldResources(const HeldResources&) = delete;
    HeldResources& operator=(const HeldResources&) = delete;

    // Takes them; 0, or the exit code that ends the start.
    int Take() {
        const InstanceResources& resources = TheInstanceResources();
        taken_ = true;
        return resources.take ? resources.take() : 0;
    }

private:
    bool taken_ = false;
};

// Takes the application down on every way out of a first start (a no-op once it is gone).
class ApplicationTeardown {
public:
    ApplicationTeardown() = default;
    ~ApplicationTeardown() { Application::DestroyInstance(); }
    ApplicationTeardown(const ApplicationTeardown&) = delete;
    ApplicationTeardown& operator=(const ApplicationTeardown&) = delete;
};

// Runs the shell until it quits, with the dispatcher's wake-ups and the watched command line in place.
int RunShell(Application& application) {
    const platform::HWND window = application.GetHWND();
    const boost::signals2::scoped_connection wakeUps =
        application.GetMainDispatcher().RequestPosted.connect(&PostDispatcherWakeUp);
    const boost::signals2::scoped_connection idleWakeUps =
        application.GetMainDispatcher().IdleRequestPosted.connect(&PostDispatcherIdleWakeUp);
    platform::HREGNOTIFY watch = nullptr;
    platform::RegistryNotifyWindow(platform::HKEY_CURRENT_USER, u"Software\\Orvo", u"ParvelTestCommandLine", window,
                                   WM_COMMANDLINE_CHANGED, 0, &watch);
    platform::SendMessage(window, WM_SIM_CHECK, 0, 0);
    const int exitCode = RunMessageLoop();
    if (watch != nullptr) platform::RegistryCloseNotification(watch);
    // Other programs stop reaching this shell before the single-instance marker goes with WinMain's return: a
    // start that takes the marker then finds the window's place free and becomes the shell every later start
    // reaches, while this process still takes the application down.
    platform::WithdrawSharedWindows();
    return exitCode;
}

}  // namespace

int WinMain(platform::HINSTANCE instance, platform::HINSTANCE, const char16_t* commandLine, int showCommand) {
    const bool shared = platform::ShareWindowsWithOtherProcesses();
    InstanceMarker marker;
    Bstrlib::BString line(commandLine != nullptr ? commandLine : u"");
    if (marker.GetState() == InstanceMarker::State::HeldElsewhere) {
        // A start that only hands its line over is ended by an ending signal's default action; one that
        // becomes the shell takes them in order again.
        UnblockTerminationSignals();
        const HandOver handOver = HandToRunningShell(marker, line);
        BlockTerminationSignals();
        switch (handOver) {
            case HandOver::Taken:
                return 0;
            case HandOver::NotTaken:
                // The caller (a script, another program) must not take a line the shell never got for one it
                // acts on.
                Say("the running shell did not take the command line");
                return kCommandLineNotTakenExitCode;
            case HandOver::MarkerTaken:
            case HandOver::MarkerUnusable:
                break;
        }
    }
    if (marker.GetState() == InstanceMarker::State::Unusable) {
        // Without the marker no start can tell whether it is the one shell: none runs, and none reports a line
        // taken.
        Say(marker.Problem());
        return kInstanceMarkerUnusableExitCode;
    }
    // From here an ending signal (pending since main blocked it, or sent later) ends the shell as a close does,
    // whatever step of the start it meets; the watch lives on through the application's teardown and the giving
    // back of what the shell took, so a signal then is noted and cuts nothing.
    const TerminationSignalWatch signals;
    // The display's loss is seen from the moment it is opened, before the shell's window exists too.
    platform::SetXDisplayLostHandler(&OnDisplayLost);
    platform::SetXDriverFaultHandler(&OnDriverFault);
    // Declared after the marker, so both go before it on every way out: the application first, then what the
    // shell took.
    HeldResources resources;
    if (const int refused = resources.Take(); refused != 0) return refused;
    // An ending decided while the device's state was taken (the display's loss, a signal) ends the start with its
    // code and its one line, given already.
    if (const std::optional<int> decided = DecidedShellEnding()) return *decided;
    const ApplicationTeardown teardown;
    switch (InitInstance(instance, showCommand)) {
        case WindowSetUp::Shown:
            break;
        case WindowSetUp::FoundExisting:
            return 0;
        case WindowSetUp::Failed:
            // A window that failed for an ending decided meanwhile, or on a broken display, ends with that ending.
            if (const std::optional<int> decided = EndingAfterFailedStep()) return *decided;
            // Logging is not on yet at any point where the set-up fails: the line goes to the debug output as
            // the debug output sink would write it.
            platform::OutputDebugString(u"parvelmain - The shell window could not be set up.\n");
            return kWindowSetUpFailureExitCode;
    }
    // An ending decided while the window was set up stands; it has withdrawn the window from other programs too.
    if (const std::optional<int> decided = DecidedShellEnding()) return *decided;
    Application& application = Application::Instance();
    if (shared && !platform::IsWindowShared(application.GetHWND())) {
        // An ending decided meanwhile withdrew the window itself.
        if (const std::optional<int> decided = EndingAfterFailedStep()) return *decided;
        // A shell no later start can reach would run on until a signal ends it; its own line is not run.
        Say("the shell window cannot be reached by other programs");
        return kCommandLineNotTakenExitCode;
    }
    // The runtime folder's files stay this shell's while it runs (removed or moved, they are put back), and the
    // marker's sign answers starts that find its lock file gone; stopped before the marker goes.
    const platform::RuntimeFilesKeeper runtimeFiles(marker.Handle());
    // A display lost before its stage was made ends the start with its ending's code and line, not as a failure.
    if (!application.Launch()) return *DecidedShellEnding();
    application.OnVisibilityChanged.Connect(&OnShellBecameVisible);
    OpenPowerQueue();
    const Bstrlib::BString ownLine = DefaultCommandLine(line);
    if (ownLine.length() > 0) SendCommandLine(application.GetHWND(), ownLine, platform::kCopyDataTimeoutMilliseconds);
    const int exitCode = RunShell(application);
    // The application goes while this thread's message queue, dispatcher and logs still live and the marker is
    // still held: its services' releases withdraw the device-event socket before a successor may bind one.
    Application::DestroyInstance();
    return exitCode;
}

void SetInstanceResources(InstanceResources resources) { TheInstanceResources() = std::move(resources); }

Bstrlib::BString DefaultCommandLine(const Bstrlib::BString& commandLine) {
    if (commandLine.find(u"--switchtopage") >= 0) return commandLine;
    Application& application = Application::Instance();
    const bool landscape = application.GetStore()->GetStringValue(Services::Lifetime_Permanent,
                                                                  Bstrlib::BString(u"EnableLandscape")) == u"true" &&
                           application.GetOrientation() == 1;
    return landscape ? commandLine : Bstrlib::BString(u" --home ") + commandLine;
}

void PostDispatcherWakeUp() {
    if (const Application* application = Application::Find()) {
        platform::PostMessage(application->GetHWND(), WM_DISPATCHER_WAKEUP, 0, 0);
    }
}

void PostDispatcherIdleWakeUp() {
    if (const Application* application = Application::Find()) {
        platform::PostIdleMessage(application->GetHWND(), WM_DISPATCHER_WAKEUP, 0, 0);
    }
}

void OnShellBecameVisible() {
    Application* application = Application::Find();
    if (application == nullptr || !application->GetVisibility()) return;
    ShellState& shell = GetShellState();
    if (shell.keyForwarded) {
        if (const platform::HWND desktop = platform::FindWindow(u"DesktopExplorerWindow", nullptr)) {
            platform::SetForegroundWindow(desktop);
        }
        shell.keyForwarded = false;
    }
    platform::PostMessage(application->GetHWND(), WM_RENDER_TRIGGER, 0, 0);
}

}  // namespace Parvel
