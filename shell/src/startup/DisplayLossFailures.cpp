// Faults and uncaught failures on a lost display end the process as the display's loss (Parvel/DisplayLossFailures.h).

#include "Parvel/DisplayLossFailures.h"

#include "Parvel/WinMain.h"

#include "platform/XDisplay.h"

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <unistd.h>

namespace Parvel {

namespace {

// How long a failed thread waits for the watch to end the process before it ends it itself.
constexpr unsigned kWaitForWatchSeconds = 5;

// Not SIGABRT: an abort is a program's own decision (a check of ours, a sanitizer's report), whatever the display.
constexpr int kDisplayFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

struct sigaction g_previousActions[sizeof kDisplayFaultSignals / sizeof kDisplayFaultSignals[0]];
std::terminate_handler g_previousTerminate = nullptr;

// When the failure came with the display's loss, hands the end to the display's watch and never returns.
// Async-signal-safe.
void EndIfDisplayLost() {
    if (!platform::XDisplayLostWithin(platform::kXDisplayBreakGraceMilliseconds) || !platform::ReportXDriverFault()) return;
    timespec wait{static_cast<time_t>(kWaitForWatchSeconds), 0};
    while (::nanosleep(&wait, &wait) != 0) {
    }
    ::_exit(kDisplayLostExitCode);
}

// The action that was in place for the signal: the failure filter, a sanitizer's report, or the default.
void HandFaultOn(int signal, siginfo_t* info, void* context) {
    for (std::size_t index = 0; index < sizeof kDisplayFaultSignals / sizeof kDisplayFaultSignals[0]; ++index) {
        if (kDisplayFaultSignals[index] != signal) continue;
        const struct sigaction& previous = g_previousActions[index];
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
            previous.sa_sigaction(signal, info, context);
            return;
        }
        if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
            return;
        }
    }
    // The default action, taken as the handler returns: the signal is blocked until then.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
}

void OnFaultOnLostDisplay(int signal, siginfo_t* info, void* context) {
    EndIfDisplayLost();
    HandFaultOn(signal, info, context);
}

[[noreturn]] void OnTerminateOnLostDisplay() {
    EndIfDisplayLost();
    if (g_previousTerminate != nullptr) g_previousTerminate();
    std::abort();
}

}  // namespace

void InstallDisplayLossFailureHandlers() {
    g_previousTerminate = std::set_terminate(&OnTerminateOnLostDisplay);
    for (std::size_t index = 0; index < sizeof kDisplayFaultSignals / sizeof kDisplayFaultSignals[0]; ++index) {
        struct sigaction action {};
        ::sigaction(kDisplayFaultSignals[index], nullptr, &g_previousActions[index]);
        action.sa_sigaction = &OnFaultOnLostDisplay;
        // On the alternate stack where the action in place used one; every signal the action in place blocks.
        action.sa_flags = SA_SIGINFO | (g_previousActions[index].sa_flags & SA_ONSTACK);
        action.sa_mask = g_previousActions[index].sa_mask;
        ::sigaction(kDisplayFaultSignals[index], &action, nullptr);
    }
}

}  // namespace Parvel
