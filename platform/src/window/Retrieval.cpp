// Taking messages out of the calling thread's queue, in the platform's order: sent (handled here), posted,
// input, WM_PAINT, WM_TIMER, WM_QUIT; then the idle messages, one after each turn that found nothing, or one
// that is overdue right after the posted and input messages that were waiting when it fell due.

#include "Spin.h"
#include "WindowSystem.h"
#include "x11/X11.h"

#include "platform/Clock.h"
#include "platform/MessageWaitSpin.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>

namespace platform {

using namespace window;

namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

struct Filter {
    HWND hwnd;
    UINT min;
    UINT max;

    bool Matches(HWND target, UINT message) const {
        if (hwnd == kThreadMessagesOnly) {
            if (target != nullptr) return false;
        } else if (hwnd != nullptr && target != hwnd) {
            return false;
        }
        return (min == 0 && max == 0) || (message >= min && message <= max);
    }
};

std::deque<MSG>::const_iterator FindQueued(const std::deque<MSG>& messages, const Filter& filter) {
    return std::find_if(messages.begin(), messages.end(),
                        [&filter](const MSG& m) { return filter.Matches(m.hwnd, m.message); });
}

bool TakeFound(std::deque<MSG>& messages, std::deque<MSG>::const_iterator found, bool remove, MSG* out) {
    if (found == messages.end()) return false;
    *out = *found;
    if (remove) messages.erase(found);
    return true;
}

bool TakeQueued(std::deque<MSG>& messages, const Filter& filter, bool remove, MSG* out) {
    return TakeFound(messages, FindQueued(messages, filter), remove, out);
}

// Whether tick count a comes before b. Tick counts wrap; the ones compared here lie far less than half a wrap
// apart.
bool TickBefore(DWORD a, DWORD b) { return static_cast<std::int32_t>(a - b) < 0; }

// The first message matching the filter, if it was queued before the tick count `due`. Messages are queued in
// the order of their stamps (to within the race of two posting threads), so none behind it is older.
bool TakeQueuedBefore(std::deque<MSG>& messages, const Filter& filter, DWORD due, bool remove, MSG* out) {
    const auto found = FindQueued(messages, filter);
    return found != messages.end() && TickBefore(found->time, due) && TakeFound(messages, found, remove, out);
}

// WM_PAINT stays until the window is validated, so it is never removed here.
bool TakePaint(WindowSystem& system, const ThreadQueue& queue, const Filter& filter, MSG* out) {
    for (const auto& [handle, record] : system.windows) {
        if (record->owner.get() == &queue && record->invalid && record->visible && !record->destroying &&
            filter.Matches(handle, WM_PAINT)) {
            *out = MakeMessage(handle, WM_PAINT, 0, 0);
            return true;
        }
    }
    return false;
}

// Earliest timer matching the filter, due or not.
TimerRecord* EarliestTimer(ThreadQueue& queue, const Filter& filter) {
    TimerRecord* earliest = nullptr;
    for (TimerRecord& timer : queue.timers) {
        if (filter.Matches(timer.hwnd, WM_TIMER) && (earliest == nullptr || timer.dueTicks < earliest->dueTicks)) {
            earliest = &timer;
        }
    }
    return earliest;
}

bool TakeTimer(ThreadQueue& queue, const Filter& filter, bool remove, MSG* out) {
    TimerRecord* timer = EarliestTimer(queue, filter);
    if (timer == nullptr) return false;
    const std::int64_t now = CurrentClock().Counter();
    if (timer->dueTicks > now) return false;
    *out = MakeMessage(timer->hwnd, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->callback));
    // The next tick counts from now: a late timer fires once, not once per missed interval.
    if (remove) timer->dueTicks = now + timer->intervalTicks;
    return true;
}

bool TakeQuit(ThreadQueue& queue, bool remove, MSG* out) {
    if (!queue.quitPosted) return false;
    *out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.exitCode), 0);
    if (remove) queue.quitPosted = false;
    return true;
}

// Takes the first idle message matching the filter; the next one waits from now for a turn that finds nothing.
bool TakeIdleMessage(ThreadQueue& queue, const Filter& filter, bool remove, MSG* out) {
    if (!TakeQueued(queue.idle, filter, remove, out)) return false;
    if (remove) {
        queue.foundNothing = false;
        queue.idleTakenTime = queue.idle.empty() ? std::nullopt : std::optional<DWORD>(GetTickCount());
    }
    return true;
}

// An idle message goes only to a turn after one that found nothing: between any two, a loop that draws when
// PeekMessage finds nothing draws.
bool TakeIdle(ThreadQueue& queue, const Filter& filter, bool remove, MSG* out) {
    return queue.foundNothing && TakeIdleMessage(queue, filter, remove, out);
}

// The tick count at which the first idle message matching the filter fell due, once it has: the overdue wait
// after its post or after the thread's last take of one, whichever came later. Under input that never stops no
// turn finds nothing, and without this the message would wait for as long as the input goes on.
std::optional<DWORD> OverdueSince(const ThreadQueue& queue, const Filter& filter) {
    const auto found = FindQueued(queue.idle, filter);
    if (found == queue.idle.end()) return std::nullopt;
    DWORD waitingSince = found->time;
    if (queue.idleTakenTime && TickBefore(waitingSince, *queue.idleTakenTime)) waitingSince = *queue.idleTakenTime;
    const DWORD due = waitingSince + kIdleMessageOverdueMilliseconds;
    if (TickBefore(GetTickCount(), due)) return std::nullopt;
    return due;
}

// One pass over the queue after the sent messages; true when a message was found. An overdue idle message
// takes its place in line when it fell due: the posted and input messages that were waiting then go first,
// and it goes ahead of everything that came later and of painting, timers and WM_QUIT, which a steady stream
// could otherwise keep in front of it for ever.
bool TakeNext(WindowSystem& system, ThreadQueue& queue, const Filter& filter, bool remove, MSG* out) {
    if (const std::optional<DWORD> due = OverdueSince(queue, filter)) {
        return TakeQueuedBefore(queue.posted, filter, *due, remove, out) ||
               TakeQueuedBefore(queue.input, filter, *due, remove, out) ||
               TakeIdleMessage(queue, filter, remove, out);
    }
    return TakeQueued(queue.posted, filter, remove, out) || TakeQueued(queue.input, filter, remove, out) ||
           TakePaint(system, queue, filter, out) || TakeTimer(queue, filter, remove, out) ||
           TakeQuit(queue, remove, out) || TakeIdle(queue, filter, remove, out);
}

std::optional<std::int64_t> NextTimerDue(ThreadQueue& queue, const Filter& filter) {
    const TimerRecord* timer = EarliestTimer(queue, filter);
    return timer == nullptr ? std::nullopt : std::optional<std::int64_t>(timer->dueTicks);
}

// A thread with X windows turns the X events that arrived into messages before it looks at its queue.
void TranslateDisplayEvents(std::unique_lock<std::mutex>& lock, const ThreadQueue& queue) {
    if (queue.wakeDescriptor < 0) return;
    lock.unlock();
    x11::TranslatePendingEvents();
    lock.lock();
}

// Handles the waiting sent messages, then looks for a message; waits when asked to and none is there.
// False at once for a thread whose queue has gone.
bool Retrieve(MSG* out, const Filter& filter, bool remove, bool wait) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    if (!self) return false;
    ThreadQueue& queue = *self;
    WindowSystem& system = System();
    std::unique_lock<std::mutex> lock(system.mutex, std::defer_lock);
    LockSpinning(lock);
    for (;;) {
        TranslateDisplayEvents(lock, queue);
        if (HandleNextSentMessage(lock, queue)) continue;
        if (TakeNext(system, queue, filter, remove, out)) return true;
        queue.foundNothing = true;
        if (!wait) return false;
        // A turn that would wait has found nothing: it takes an idle message at once.
        if (TakeIdle(queue, filter, remove, out)) return true;
        WaitForQueue(lock, queue, NextTimerDue(queue, filter));
    }
}

// Idle messages count whether or not their turn has come: the retrieval that follows either takes one or finds
// nothing, and the one after that takes it.
bool HasMessage(WindowSystem& system, ThreadQueue& queue) {
    MSG ignored{};
    return !queue.sent.empty() || !queue.idle.empty() ||
           TakeNext(system, queue, Filter{nullptr, 0, 0}, false, &ignored);
}

bool IsFilterWindowValid(HWND hwnd) {
    if (hwnd == nullptr || hwnd == kThreadMessagesOnly) return true;
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    return FindWindowRecord(system, hwnd) != nullptr;
}

}  // namespace

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!IsFilterWindowValid(hwnd)) return -1;
    if (!Retrieve(msg, Filter{hwnd, filterMin, filterMax}, true, true)) return -1;
    return msg->message == WM_QUIT ? 0 : 1;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeOptions) {
    return Retrieve(msg, Filter{hwnd, filterMin, filterMax}, (removeOptions & PM_REMOVE) != 0, false) ? 1 : 0;
}

BOOL TranslateMessage(const MSG*) { return 0; }

LRESULT DispatchMessage(const MSG* msg) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    if (!self) return 0;
    WindowSystem& system = System();
    std::unique_lock<std::mutex> lock(system.mutex);
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a callback that a live timer really carries is called: a WM_TIMER posted with a made-up lParam
        // must not make this thread jump to an arbitrary address.
        ThreadQueue* queue = self.get();
        if (msg->hwnd != nullptr) {
            const WindowRecord* record = FindWindowRecord(system, msg->hwnd);
            queue = record != nullptr ? record->owner.get() : nullptr;
        }
        if (queue == self.get()) {
            const auto timer = std::find_if(queue->timers.begin(), queue->timers.end(), [msg](const TimerRecord& t) {
                return t.hwnd == msg->hwnd && t.id == msg->wParam && reinterpret_cast<LPARAM>(t.callback) == msg->lParam;
            });
            if (timer != queue->timers.end()) {
                const TIMERPROC callback = timer->callback;
                lock.unlock();
                callback(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
                return 0;
            }
        }
    }
    const WindowRecord* record = FindWindowRecord(system, msg->hwnd);
    if (record == nullptr || record->owner != self) return 0;
    const WNDPROC procedure = record->procedure;
    lock.unlock();
    return procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD MsgWaitForMessages(DWORD milliseconds) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    if (!self) return WAIT_FAILED;
    ThreadQueue& queue = *self;
    const std::optional<std::int64_t> deadline =
        milliseconds == INFINITE ? std::nullopt
                                 : std::optional<std::int64_t>(CurrentClock().Counter() + MillisecondsToTicks(milliseconds));
    WindowSystem& system = System();
    std::unique_lock<std::mutex> lock(system.mutex);
    for (;;) {
        TranslateDisplayEvents(lock, queue);
        if (HasMessage(system, queue)) return WAIT_OBJECT_0;
        if (deadline && CurrentClock().Counter() >= *deadline) return WAIT_TIMEOUT;
        std::optional<std::int64_t> until = NextTimerDue(queue, Filter{nullptr, 0, 0});
        if (deadline && (!until || *deadline < *until)) until = deadline;
        WaitForQueue(lock, queue, until);
    }
}

BOOL WaitMessage() { return MsgWaitForMessages(INFINITE) == WAIT_OBJECT_0 ? 1 : 0; }

void SetMessageWaitSpin(std::chrono::microseconds spin) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    if (!self) return;
    std::lock_guard<std::mutex> lock(System().mutex);
    self->waitSpin = spin;
}

}  // namespace platform
