#include "platform/ThreadStart.h"

#include <pthread.h>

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

}  // namespace platform
