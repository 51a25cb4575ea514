#pragma once
// The signals that ask a running shell to end (SIGTERM, SIGINT, SIGHUP: a session ending, a service manager
// stopping it, Ctrl-C). `main` blocks them before any thread starts and every thread of the project starts with
// them blocked (platform/ThreadStart.h); while the first instance holds its marker, one thread takes them from a
// signal descriptor and ends the shell as a close does. No other thread ever takes one.

#include "platform/Types.h"

#include <thread>

namespace Parvel {

// Blocks the ending signals on the calling thread. `main` calls it before any thread starts, so the threads that
// libraries start inside its calls inherit the mask too.
void BlockTerminationSignals();

// Gives the ending signals back their default action on the calling thread: a signal pending or sent later
// ends the process at once.
void UnblockTerminationSignals();

// While it lives, a thread of its own takes the ending signals sent to the process (the calling thread must
// block them). The first decides the shell's ending with kSignalExitCodeBase + N and the line "ended by signal
// N (NAME)" (Parvel/ShellEnding.h: the message loop returns that code); when another ending was decided first
// (a close, the display's loss) it only writes "Parvel: signal N (NAME) noted; the shell is already ending" and
// the teardown under way goes on. A second signal takes its default action, so a teardown that hangs can still
// be ended. A signal ignored when the watch is made (as under nohup) is not watched: it stays ignored. The
// destructor stops the thread and joins it.
class TerminationSignalWatch {
public:
    // Made on the thread that blocks the signals.
    TerminationSignalWatch();
    ~TerminationSignalWatch();
    TerminationSignalWatch(const TerminationSignalWatch&) = delete;
    TerminationSignalWatch& operator=(const TerminationSignalWatch&) = delete;

private:
    void Watch() const;

    int signals_;  // the signal descriptor of the ending signals
    int stop_;     // an event descriptor the destructor writes
    std::thread thread_;
};

}  // namespace Parvel
