#include "Parvel/TerminationSignals.h"

#include "Parvel/ShellEnding.h"
#include "Parvel/WinMain.h"

#include "platform/DebugOutput.h"
#include "platform/EventCounter.h"
#include "platform/Text.h"
#include "platform/ThreadStart.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Parvel {

namespace {

sigset_t TerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "?";
    }
}

// The signal's default action, taken on this thread: it ends the process.
void TakeDefaultAction(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal);
}

// The ending signals not ignored now: one ignored when the shell started (as under nohup) stays ignored. Blocked
// in every thread, an ignored signal is kept pending rather than dropped, and the descriptor would read it.
sigset_t WatchedSignals() {
    sigset_t set = TerminationSignals();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) sigdelset(&set, signal);
    }
    return set;
}

}  // namespace

void BlockTerminationSignals() {
    const sigset_t set = TerminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void UnblockTerminationSignals() {
    const sigset_t set = TerminationSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TerminationSignalWatch::TerminationSignalWatch() {
    const sigset_t set = WatchedSignals();
    signals_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (signals_ < 0 || stop_ < 0) {
        if (signals_ >= 0) ::close(signals_);
        if (stop_ >= 0) ::close(stop_);
        throw std::runtime_error("the ending signals cannot be watched");
    }
    thread_ = platform::StartThread([this] { Watch(); });
}

TerminationSignalWatch::~TerminationSignalWatch() {
    platform::AddToEventCounter(stop_);
    thread_.join();
    ::close(signals_);
    ::close(stop_);
}

void TerminationSignalWatch::Watch() const {
    bool taken = false;
    for (;;) {
        pollfd ready[2] = {{signals_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) continue;  // EINTR: nothing else can fail here
        if ((ready[1].revents & POLLIN) != 0) return;
        if ((ready[0].revents & POLLIN) == 0) continue;
        signalfd_siginfo received{};
        if (::read(signals_, &received, sizeof received) != static_cast<ssize_t>(sizeof received)) continue;
        const int signal = static_cast<int>(received.ssi_signo);
        // The second signal ends a teardown that hangs, whatever decided the ending.
        if (taken) {
            TakeDefaultAction(signal);
            continue;
        }
        taken = true;
        const std::string name = std::to_string(signal) + " (" + SignalName(signal) + ")";
        // An ending already decided (a close, the display's loss) keeps its code and its teardown runs on.
        if (!DecideShellEnding(kSignalExitCodeBase + signal, "ended by signal " + name)) {
            platform::OutputDebugString(
                platform::Utf8ToUtf16("Parvel: signal " + name + " noted; the shell is already ending\n"));
        }
    }
}

}  // namespace Parvel
