// Timers: records in the owning thread's queue, turned into WM_TIMER at retrieval when due.

#include "WindowSystem.h"

#include "platform/Clock.h"

#include <algorithm>

namespace platform {

using namespace window;

namespace {

// Searches every thread's queue, so the lock must be held. Timers with a window are passed over:
// their ids need only be unique within that window.
bool IsThreadTimerIdInUse(const WindowSystem& system, UINT_PTR id) {
    for (const auto& entry : system.queues) {
        for (const TimerRecord& timer : entry.second->timers) {
            if (timer.hwnd == nullptr && timer.id == id) return true;
        }
    }
    return false;
}

// A fresh id for a window-less timer, unique among the window-less timers of the process.
UINT_PTR NewThreadTimerId(WindowSystem& system) {
    UINT_PTR id = 0;
    do {
        // 0 is skipped because SetTimer returns it for failure.
        id = system.nextThreadTimerId++;
    } while (id == 0 || IsThreadTimerIdInUse(system, id));
    return id;
}

// A timer is identified by window and id together, so two windows may both use id 1.
std::vector<TimerRecord>::iterator FindTimer(ThreadQueue& queue, HWND hwnd, UINT_PTR id) {
    return std::find_if(queue.timers.begin(), queue.timers.end(),
                        [hwnd, id](const TimerRecord& t) { return t.hwnd == hwnd && t.id == id; });
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR timerId, UINT milliseconds, TIMERPROC callback) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    if (!self) return 0;
    // An interval of 0 is raised to the minimum, so a timer is never due at the moment it is set.
    const std::int64_t intervalTicks =
        MillisecondsToTicks(std::clamp(milliseconds, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    const std::int64_t now = CurrentClock().Counter();
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    ThreadQueue* queue = self.get();
    UINT_PTR id = timerId;
    if (hwnd != nullptr) {
        const WindowRecord* record = FindWindowRecord(system, hwnd);
        if (record == nullptr) return 0;
        // The record goes to the thread that owns the window, which need not be the caller.
        queue = record->owner.get();
    } else if (timerId == 0 || FindTimer(*queue, nullptr, timerId) == queue->timers.end()) {
        // A requested id is kept only when this thread already has that window-less timer. Asking
        // for 7 when there is no timer 7 yields a fresh id, which the caller must use from then
        // on.
        id = NewThreadTimerId(system);
    }
    const TimerRecord timer{hwnd, id, callback, intervalTicks, now + intervalTicks};
    const auto existing = FindTimer(*queue, hwnd, id);
    if (existing != queue->timers.end()) {
        *existing = timer;
    } else {
        queue->timers.push_back(timer);
    }
    Wake(*queue);  // a waiting owner must see the new deadline
    // A window's timer may have id 0; 1 is returned so that success does not read as failure, but
    // KillTimer still needs 0.
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR timerId) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    // A thread whose queue has gone has no timers left to stop.
    if (!self) return 0;
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    ThreadQueue* queue = self.get();
    if (hwnd != nullptr) {
        const WindowRecord* record = FindWindowRecord(system, hwnd);
        if (record == nullptr) return 0;
        queue = record->owner.get();
    }
    // Without a window only the caller's own queue is searched, so another thread's timer is not
    // found.
    const auto found = FindTimer(*queue, hwnd, timerId);
    if (found == queue->timers.end()) return 0;
    queue->timers.erase(found);
    return 1;
}

}  // namespace platform
