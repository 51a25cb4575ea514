#include "platform/ThreadStart.h"

#include <pthread.h>
#include <sys/mman.h>

namespace platform {
namespace {

// The signals a thread of the project never takes.
sigset_t AsynchronousSignals() {
    sigset_t set;
    sigfillset(&set);
    for (const int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&set, own);
    return set;
}

}  // namespace

AsynchronousSignalsBlocked::AsynchronousSignalsBlocked() {
    const sigset_t set = AsynchronousSignals();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

AsynchronousSignalsBlocked::~AsynchronousSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

AlternateSignalStack::AlternateSignalStack() {
    void* memory = ::mmap(nullptr, kAlternateSignalStackBytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // Without one, a fault still reaches its handler unless the thread's own stack overflowed.
    if (memory == MAP_FAILED) return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kAlternateSignalStackBytes;
    if (sigaltstack(&stack, &previous_) != 0) {
        ::munmap(memory, kAlternateSignalStackBytes);
        return;
    }
    memory_ = memory;
}

AlternateSignalStack::~AlternateSignalStack() {
    if (memory_ == nullptr) return;
    stack_t previous = previous_;
    if ((previous.ss_flags & SS_DISABLE) != 0) previous = stack_t{nullptr, SS_DISABLE, 0};
    // The stack is freed only once the thread no longer runs handlers on it.
    if (sigaltstack(&previous, nullptr) == 0) ::munmap(memory_, kAlternateSignalStackBytes);
}

}  // namespace platform
