#pragma once
// How every thread of the project starts: with every asynchronous signal blocked, from its first instruction.
// A process-directed signal (SIGTERM from a session's end, SIGINT from a terminal, SIGHUP) goes to any thread that
// does not block it; blocked in all of them, it waits until the one thread that asks for it reads it (the shell's
// signal watch, through a signal descriptor). The mask is set around the thread's creation, so the thread inherits
// it, and so does every thread a library starts inside a call made on it (a driver's, a resolver's).
//
// Left unblocked: the signals a thread raises on itself by a fault or an abort (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP, SIGSYS, SIGABRT), which must reach the crash handler of the thread that faulted.

#include <signal.h>

#include <thread>
#include <utility>

namespace platform {

// While it lives, the calling thread blocks every asynchronous signal; its mask before is restored after.
class AsynchronousSignalsBlocked {
public:
    AsynchronousSignalsBlocked();
    ~AsynchronousSignalsBlocked();
    AsynchronousSignalsBlocked(const AsynchronousSignalsBlocked&) = delete;
    AsynchronousSignalsBlocked& operator=(const AsynchronousSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

// std::thread's constructor for the project's threads: the new thread starts with every asynchronous signal
// blocked, whatever the caller's mask. Throws what std::thread throws.
template <class Function, class... Arguments>
std::thread StartThread(Function&& function, Arguments&&... arguments) {
    const AsynchronousSignalsBlocked blocked;
    return std::thread(std::forward<Function>(function), std::forward<Arguments>(arguments)...);
}

}  // namespace platform
