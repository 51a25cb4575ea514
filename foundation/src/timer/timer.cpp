/*
 * Calls a handler at a set interval, driven by window timers. Start registers the object under its
 * window-timer id, and a tick then takes two steps: OnTimerProc posts a request to the main
 * dispatcher, and OnTimerRequest, run from there, invokes the handler. Both look the object up by
 * id, so a stopped or destroyed timer is not found and its late ticks do nothing.
 */
#include "tarnwell/timer.h"

#include <stdexcept>
#include <unordered_map>

namespace tarnwell {

namespace {

// The running timers by window-timer id. It does not own them. UI thread only, so it takes no lock.
std::unordered_map<platform::UINT_PTR, timer*>& RunningTimers() {
    static std::unordered_map<platform::UINT_PTR, timer*> timers;
    return timers;
}

timer* FindRunningTimer(platform::UINT_PTR timerId) {
    const auto found = RunningTimers().find(timerId);
    return found != RunningTimers().end() ? found->second : nullptr;
}

}  // namespace

void* timer::s_pvSwigType = nullptr;

timer::timer(fixed interval) : timer(interval, LuaObjectRef()) {}

timer::timer(fixed interval, LuaObjectRef context) : interval_(interval), context_(std::move(context)) {
    Start();
}

timer::~timer() { Stop(); }

// One raw unit is 1/65536 second: raw 32768 gives 500 ms, while raw 1 gives about 0.015, which
// truncates to 0 and is raised to 1.
platform::UINT timer::IntervalMilliseconds(fixed interval) {
    if (interval.raw() <= 0) {
        return 1;
    }
    const float milliseconds = static_cast<float>(interval.raw()) * 1.52587890625e-05f * 1000.0f;
    const auto truncated = static_cast<platform::UINT>(milliseconds);
    return truncated != 0 ? truncated : 1;
}

void timer::Start() {
    if (timerId_ != 0) {
        return;
    }
    // Without a window the system picks the id itself, so the returned one must be kept for
    // KillTimer and the map.
    const platform::UINT_PTR id = platform::SetTimer(nullptr, 0, IntervalMilliseconds(interval_), &OnTimerProc);
    if (id == 0) {
        throw std::runtime_error("SetTimer returned an error.");
    }
    timerId_ = id;
    RunningTimers()[id] = this;
}

void timer::Stop() {
    // A tick request left queued would fire whatever timer runs under this id by then.
    CancelPendingRequest();
    if (timerId_ != 0) {
        platform::KillTimer(nullptr, timerId_);
        RunningTimers().erase(timerId_);
        timerId_ = 0;
    }
}

void timer::SetInterval(fixed interval) {
    interval_ = interval;
    // A running timer starts over and waits the whole new interval from here; a stopped one just
    // stores it.
    if (timerId_ != 0) {
        Stop();
        Start();
    }
}

void timer::CancelPendingRequest() {
    if (pendingClientId_) {
        if (CThreadDispatcher* dispatcher = CThreadDispatcher::FindMainDispatcher()) {
            dispatcher->Cancel(*pendingClientId_);
        }
        pendingClientId_.reset();
    }
}

void timer::OnTimerProc(platform::HWND, platform::UINT, platform::UINT_PTR timerId, platform::DWORD) {
    timer* const ticking = FindRunningTimer(timerId);
    CThreadDispatcher* const dispatcher = CThreadDispatcher::FindMainDispatcher();
    if (ticking == nullptr || dispatcher == nullptr) {
        return;
    }
    // A tick that finds the previous request still queued replaces it, so calls do not pile up
    // while the dispatcher is busy.
    ticking->CancelPendingRequest();
    const CThreadDispatcher::ClientId clientId = dispatcher->NewClientId();
    ticking->pendingClientId_ = clientId;
    dispatcher->Post(clientId, [timerId] { OnTimerRequest(timerId); });
}

void timer::OnTimerRequest(platform::UINT_PTR timerId) {
    timer* const ticking = FindRunningTimer(timerId);
    if (ticking == nullptr) {
        return;
    }
    // Cleared before the handler runs, since this request has left the queue and a Stop from
    // within the handler has nothing to cancel.
    ticking->pendingClientId_.reset();
    ticking->Invoke(ticking, ticking->context_);
}

}  // namespace tarnwell
