#pragma once
// How every thread of the project starts: with every asynchronous signal blocked, from its first instruction, and
// with an alternate signal stack of its own for as long as it runs.
//
// A process-directed signal (SIGTERM from a session's end, SIGINT from a terminal, SIGHUP) goes to any thread that
// does not block it; blocked in all of them, it waits until the one thread that asks for it reads it (the shell's
// signal watch, through a signal descriptor). The mask is set around the thread's creation, so the thread inherits
// it, and so does every thread a library starts inside a call made on it (a driver's, a resolver's).
//
// Left unblocked: the signals a thread raises on itself by a fault or an abort (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP, SIGSYS, SIGABRT), which must reach the crash handler of the thread that faulted. A thread whose own
// stack overflowed has no room left to run that handler: it runs on the alternate stack.

#include <signal.h>

#include <cstddef>
#include <functional>
#include <thread>
#include <type_traits>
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

// The size of a thread's alternate signal stack: room for the crash filter and its dump.
constexpr std::size_t kAlternateSignalStackBytes = 256 * 1024;

// While it lives, the calling thread's signal handlers installed with SA_ONSTACK run on a stack this object owns,
// of kAlternateSignalStackBytes; the thread's alternate stack before (a sanitizer's runtime gives its threads a
// small one) is put back after. Made and ended on the same thread.
class AlternateSignalStack {
public:
    AlternateSignalStack();
    ~AlternateSignalStack();
    AlternateSignalStack(const AlternateSignalStack&) = delete;
    AlternateSignalStack& operator=(const AlternateSignalStack&) = delete;

private:
    void* memory_ = nullptr;  // mapped here, unmapped once the thread no longer uses it; null when none was set
    stack_t previous_{};
};

// std::thread's constructor for the project's threads: the new thread starts with every asynchronous signal
// blocked, whatever the caller's mask, and runs the function with an alternate signal stack of its own. Throws
// what std::thread throws.
template <class Function, class... Arguments>
std::thread StartThread(Function&& function, Arguments&&... arguments) {
    const AsynchronousSignalsBlocked blocked;
    return std::thread(
        [](std::decay_t<Function> body, std::decay_t<Arguments>... values) {
            const AlternateSignalStack stack;
            std::invoke(std::move(body), std::move(values)...);
        },
        std::forward<Function>(function), std::forward<Arguments>(arguments)...);
}

}  // namespace platform
