/*
 * Decides when a clean-up is posted to a dispatcher and how long one run may last. Post queues at
 * most one run at a time; the run has to call BeginRun, which allows the next post, and then asks
 * ContinueRun between its steps. Too many pending items override both the delay count and the time
 * slice.
 */
#include "ondrel/lists/CleanupSchedule.h"

#include "ondrel/lists/ListAssert.h"
#include "platform/Clock.h"
#include "tarnwell/ThreadDispatcher.h"

namespace ondrel {

CleanupSchedule::~CleanupSchedule() { CancelPosted(); }

std::uint32_t CleanupSchedule::Now() { return platform::GetTickCount(); }

void CleanupSchedule::Bind(CThreadDispatcher* dispatcher) {
    Unbind();
    dispatcher_ = dispatcher;
    if (dispatcher_ != nullptr) {
        key_ = dispatcher_->NextClientId();
    }
}

void CleanupSchedule::Unbind() {
    // Cancelling needs the dispatcher, so it comes before the pointer is cleared.
    CancelPosted();
    dispatcher_ = nullptr;
}

void CleanupSchedule::CancelPosted() {
    if (posted_) {
        posted_ = false;
        if (dispatcher_ != nullptr) {
            dispatcher_->Cancel(key_);
        }
    }
}

bool CleanupSchedule::Enable() {
    if (!lists::Check(delayCount_ > 0, u"m_HintDelayVirtualization > 0", u"ListGenerator", 503)) {
        return false;
    }
    // True just for the call that ends the last delay: from 2, the first call gives false and the
    // second true.
    return --delayCount_ == 0;
}

void CleanupSchedule::Post(std::size_t pending, boost::function<void()> run) {
    if (posted_ || dispatcher_ == nullptr || (delayCount_ != 0 && pending <= maximumPending)) {
        return;
    }
    posted_ = true;
    dispatcher_->Post(key_, std::move(run));
}

bool CleanupSchedule::BeginRun(std::size_t pending) {
    posted_ = false;
    runStart_ = Now();
    // Unsigned subtraction: the idle time is right across the tick count's wrap.
    return pending != 0 && (runStart_ - lastActivity_ > idleDelay || pending > maximumPending);
}

bool CleanupSchedule::ContinueRun(std::size_t pending) const {
    return (Now() - runStart_ < kSliceMilliseconds && pending != 0) || pending > maximumPending;
}

}  // namespace ondrel
