#include "Parvel/ShellEnding.h"

#include "Parvel/PowerQueue.h"
#include "Parvel/WinMain.h"

#include "platform/DebugOutput.h"
#include "platform/DeviceEvents.h"
#include "platform/EventCounter.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/ThreadStart.h"
#include "platform/WindowSharing.h"
#include "platform/XDisplay.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <system_error>
#include <thread>

namespace Parvel {

namespace {

constexpr int kUndecided = INT_MIN;

std::atomic<int> g_exitCode{kUndecided};
// The thread running the message loop; 0 while none does.
std::atomic<platform::DWORD> g_loopThread{0};

}  // namespace

int ShellEndingDescriptor() {
    static const int decided = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return decided;
}

bool DecideShellEnding(int exitCode, const std::string& line) {
    int undecided = kUndecided;
    if (!g_exitCode.compare_exchange_strong(undecided, exitCode)) return false;
    if (!line.empty()) platform::OutputDebugString(platform::Utf8ToUtf16("Parvel: " + line + "\n"));
    platform::AddToEventCounter(ShellEndingDescriptor());
    platform::WithdrawSharedWindows();
    // The loop checks the decision after registering itself, so a loop that starts now leaves at once, and one
    // already running is woken by this message.
    const platform::DWORD loopThread = g_loopThread.load();
    platform::PostThreadMessage(loopThread != 0 ? loopThread : platform::GetCurrentThreadId(), platform::WM_QUIT,
                                static_cast<platform::WPARAM>(exitCode), 0);
    // After the quit message: the thread that wakes from the dark finds it waiting.
    EndPowerSleep();
    return true;
}

std::optional<int> DecidedShellEnding() {
    const int exitCode = g_exitCode.load();
    if (exitCode == kUndecided) return std::nullopt;
    return exitCode;
}

bool DecideDisplayLoss() { return DecideShellEnding(kDisplayLostExitCode, "the display went away"); }

std::optional<int> EndingAfterFailedStep() {
    if (platform::XDisplayLostWithin(platform::kXDisplayBreakGraceMilliseconds)) DecideDisplayLoss();
    return DecidedShellEnding();
}

void EndShellAtOnce() {
    const int exitCode = g_exitCode.load();
    // The device-events listener may be carrying out an event that waits on the lost thread: the process ends
    // without it then.
    try {
        platform::StartThread([exitCode] {
            constexpr auto kGiveUpAfter = std::chrono::seconds(2);
            std::this_thread::sleep_for(kGiveUpAfter);
            ::_exit(exitCode);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the steps below run unguarded.
    }
    platform::WithdrawSharedWindows();
    platform::device_events::StopListeningForDeviceEvents();
    platform::ReleaseRegistryFolder();
    ::_exit(exitCode);
}

ShellEndingWakeTarget::ShellEndingWakeTarget() : previous_(g_loopThread.exchange(platform::GetCurrentThreadId())) {}

ShellEndingWakeTarget::~ShellEndingWakeTarget() { g_loopThread.store(previous_); }

void ResetShellEnding() {
    g_exitCode.store(kUndecided);
    platform::TakeEventCount(ShellEndingDescriptor());
}

}  // namespace Parvel
