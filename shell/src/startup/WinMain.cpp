#include "Parvel/WinMain.h"

#include "Parvel/Application.h"
#include "Parvel/PowerQueue.h"
#include "Parvel/RenderLoop.h"
#include "Parvel/ShellMessages.h"
#include "Parvel/ShellState.h"
#include "Parvel/TerminationSignals.h"

#include "platform/DebugOutput.h"
#include "platform/LastError.h"
#include "platform/Messages.h"
#include "platform/Mutex.h"
#include "platform/RegistryNotify.h"
#include "platform/WindowSharing.h"
#include "platform/XDisplay.h"

#include <boost/signals2/connection.hpp>

namespace Parvel {

namespace {

constexpr platform::UINT_PTR kCopyDataCommandLine = 1;

// The single-instance marker, released however WinMain ends.
class InstanceMutex {
public:
    InstanceMutex() : handle_(platform::CreateMutex(nullptr, 0, u"Parvel")) {
        secondInstance_ = platform::GetLastError() == platform::ERROR_ALREADY_EXISTS;
    }
    ~InstanceMutex() {
        if (handle_ == nullptr) return;
        platform::ReleaseMutex(handle_);
        platform::CloseHandle(handle_);
    }
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    bool SecondInstance() const { return secondInstance_; }

private:
    platform::HANDLE handle_;
    bool secondInstance_ = false;
};

// Hands the command line to the shell window, the own one included, as a copy-data message of kind 1 with
// the characters and no terminating zero. True when there was nothing to hand over or the window answered
// within the time-out; false when no shell window was found (the first start has not made its window yet, and
// a later start cannot wait for it) or the running shell did not answer in time.
bool SendCommandLine(const Bstrlib::BString& commandLine) {
    if (commandLine.length() == 0) return true;
    const platform::HWND window = platform::FindWindow(u"Parvel", nullptr);
    if (window == nullptr) return false;
    const platform::COPYDATASTRUCT data{kCopyDataCommandLine,
                                        static_cast<platform::DWORD>(commandLine.length() * sizeof(char16_t)),
                                        commandLine.data()};
    platform::DWORD_PTR result = 0;
    return platform::SendMessageTimeout(window, platform::WM_COPYDATA, 0, reinterpret_cast<platform::LPARAM>(&data),
                                        0, platform::kCopyDataTimeoutMilliseconds, &result) != 0;
}

// The display went away: the message loop ends, and the shell with it, in the order of a close.
void OnDisplayLost() {
    platform::OutputDebugString(u"Parvel: the display went away\n");
    platform::PostQuitMessage(kDisplayLostExitCode);
}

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
    const InstanceMutex mutex;
    Bstrlib::BString line(commandLine != nullptr ? commandLine : u"");
    if (mutex.SecondInstance()) {
        // A second start only hands its line over: an ending signal ends it by the signal's default action.
        UnblockTerminationSignals();
        if (SendCommandLine(line)) return 0;
        // The caller (a script, another program) must not take a line the shell never got for one it acts on.
        platform::OutputDebugString(u"Parvel: the running shell did not take the command line\n");
        return kCommandLineNotTakenExitCode;
    }
    platform::SetXDisplayLostHandler(&OnDisplayLost);
    switch (InitInstance(instance, showCommand)) {
        case WindowSetUp::Shown:
            break;
        case WindowSetUp::FoundExisting:
            return 0;
        case WindowSetUp::Failed:
            // Logging is not on yet at any point where the set-up fails: the line goes to the debug output as
            // the debug output sink would write it.
            platform::OutputDebugString(u"parvelmain - The shell window could not be set up.\n");
            return kWindowSetUpFailureExitCode;
    }
    Application& application = Application::Instance();
    if (shared && !platform::IsWindowShared(application.GetHWND())) {
        // A shell no later start can reach would run on until a signal ends it; its own line is not run.
        platform::OutputDebugString(u"Parvel: the shell window cannot be reached by other programs\n");
        return kCommandLineNotTakenExitCode;
    }
    // From here an ending signal (pending since main blocked it, or sent later) ends the shell as a close does;
    // the watch's thread is joined before the marker goes.
    const TerminationSignalWatch signals;
    application.Launch();
    application.OnVisibilityChanged.Connect(&OnShellBecameVisible);
    OpenPowerQueue();
    SendCommandLine(DefaultCommandLine(line));
    return RunShell(application);
}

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
