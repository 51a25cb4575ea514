#include "WindowSystem.h"
#include "Spin.h"
#include "sharing/Sharing.h"
#include "x11/X11.h"

#include "platform/Clock.h"
#include "platform/EventCounter.h"
#include "platform/Text.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace platform {
namespace window {
namespace {

// Set, never cleared, once the calling thread's queue has gone. A plain flag stays readable after the thread's
// other locals were destroyed, which for the main thread is before the static objects: their destructors may
// still call into the window system, and must then find no queue rather than the destroyed one.
thread_local bool t_queueEnded = false;

// Ends the calling thread's part in the window system when the thread ends: its windows go away silently
// (their procedures would run on a dying thread), and senders waiting on it get 0.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;

    ~QueueHolder() {
        t_queueEnded = true;
        if (!queue) return;
        WindowSystem& system = System();
        std::unique_lock<std::mutex> lock(system.mutex);
        system.queues.erase(queue->threadId);
        std::vector<HWND> owned;
        for (const auto& [handle, record] : system.windows) {
            if (record->owner == queue) owned.push_back(handle);
        }
        for (HWND handle : owned) RemoveWindowRecord(system, handle);
        if (!owned.empty()) sharing::WindowsRemoved();
        for (const auto& sent : queue->sent) Refuse(*sent);
        queue->sent.clear();
        queue->posted.clear();
        queue->input.clear();
        queue->idle.clear();
        queue->timers.clear();
        lock.unlock();
        for (HWND handle : owned) x11::WindowDestroyed(handle);
    }
};

thread_local QueueHolder t_queue;

template <class Queue>
void DropMessagesOf(Queue& messages, HWND hwnd) {
    messages.erase(std::remove_if(messages.begin(), messages.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                   messages.end());
}

}  // namespace

WindowSystem& System() {
    static WindowSystem* const system = new WindowSystem;
    return *system;
}

const std::shared_ptr<ThreadQueue>& CurrentQueue() {
    // Never destroyed, so that it can be handed out from exit-time destructors.
    static const std::shared_ptr<ThreadQueue>* const none = new std::shared_ptr<ThreadQueue>();
    if (t_queueEnded) return *none;
    if (!t_queue.queue) {
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        WindowSystem& system = System();
        std::lock_guard<std::mutex> lock(system.mutex);
        system.queues.emplace(queue->threadId, queue);
        t_queue.queue = std::move(queue);
    }
    return t_queue.queue;
}

HWND NewHandle(WindowSystem& system) { return reinterpret_cast<HWND>(system.nextHandleSerial++ << 4); }

WindowRecord* FindWindowRecord(WindowSystem& system, HWND hwnd) {
    const auto found = system.windows.find(hwnd);
    return found == system.windows.end() ? nullptr : found->second.get();
}

void RemoveWindowRecord(WindowSystem& system, HWND hwnd) {
    const auto found = system.windows.find(hwnd);
    if (found == system.windows.end()) return;
    ThreadQueue& owner = *found->second->owner;
    DropMessagesOf(owner.posted, hwnd);
    DropMessagesOf(owner.input, hwnd);
    DropMessagesOf(owner.idle, hwnd);
    if (owner.idle.empty()) owner.idleTakenTime.reset();
    owner.timers.erase(std::remove_if(owner.timers.begin(), owner.timers.end(),
                                      [hwnd](const TimerRecord& t) { return t.hwnd == hwnd; }),
                       owner.timers.end());
    for (auto it = owner.sent.begin(); it != owner.sent.end();) {
        if ((*it)->hwnd == hwnd) {
            Refuse(**it);
            it = owner.sent.erase(it);
        } else {
            ++it;
        }
    }
    if (system.foreground == hwnd) system.foreground = nullptr;
    if (system.capture == hwnd) system.capture = nullptr;
    system.windows.erase(found);
}

void Reply(SentMessage& sent, LRESULT result) {
    sent.result = result;
    sent.done.store(true, std::memory_order_release);
    Wake(*sent.sender);
}

void Refuse(SentMessage& sent) {
    sent.refused = true;
    Reply(sent, 0);
}

std::u16string FoldName(const char16_t* name) {
    std::u16string folded;
    for (const char16_t* p = name; *p != 0; ++p) folded.push_back(ToUpper(*p));
    return folded;
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
}

void WakeAllQueues() {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    for (const auto& entry : system.queues) Wake(*entry.second);
}

void HandleSentMessage(std::unique_lock<std::mutex>& lock, const std::shared_ptr<SentMessage>& sent) {
    WindowSystem& system = System();
    const WindowRecord* record = FindWindowRecord(system, sent->hwnd);
    if (record == nullptr || (sent->confirmTaken && !sent->confirmTaken())) {
        Refuse(*sent);
        return;
    }
    const WNDPROC procedure = record->procedure;
    lock.unlock();
    // The sender must be answered even when the procedure throws, or it would wait forever.
    struct Answer {
        std::unique_lock<std::mutex>& lock;
        SentMessage& sent;
        LRESULT result = 0;
        ~Answer() {
            LockSpinning(lock);
            Reply(sent, result);
        }
    } answer{lock, *sent};
    answer.result = procedure(sent->hwnd, sent->message, sent->wParam, sent->lParam);
}

bool HandleNextSentMessage(std::unique_lock<std::mutex>& lock, ThreadQueue& queue) {
    if (queue.sent.empty()) return false;
    const std::shared_ptr<SentMessage> sent = queue.sent.front();
    queue.sent.pop_front();
    HandleSentMessage(lock, sent);
    return true;
}

void InvalidateWholeWindow(WindowRecord& record) {
    record.invalid = true;
    record.erase = true;
    record.update = RECT{0, 0, record.width, record.height};
}

ThreadQueue::~ThreadQueue() {
    if (wakeDescriptor >= 0) ::close(wakeDescriptor);
}

void Wake(ThreadQueue& queue) {
    // A running thread is not waiting, and it looks at its queue again before it waits: waking it would only
    // leave a stale wake-up in its eventfd.
    if (queue.threadId == GetCurrentThreadId()) return;
    queue.wakeCount.fetch_add(1, std::memory_order_release);
    queue.wake.notify_all();
    AddToEventCounter(queue.wakeDescriptor);
}

bool SpinForWake(std::unique_lock<std::mutex>& lock, ThreadQueue& queue, std::chrono::microseconds spin) {
    const std::uint64_t seen = queue.wakeCount.load(std::memory_order_acquire);
    lock.unlock();
    SpinUntil([&queue, seen] { return queue.wakeCount.load(std::memory_order_acquire) != seen; }, spin);
    LockSpinning(lock);
    // Wakes count under the lock: one that came after the last look is seen here, and none can come before the
    // caller sleeps.
    return queue.wakeCount.load(std::memory_order_relaxed) != seen;
}

void WaitForQueue(std::unique_lock<std::mutex>& lock, ThreadQueue& queue, std::optional<std::int64_t> deadlineTicks) {
    // Set and cleared with the lock held, whichever way the wait ends.
    struct Waiting {
        ThreadQueue& queue;
        explicit Waiting(ThreadQueue& q) : queue(q) { queue.waiting = true; }
        ~Waiting() { queue.waiting = false; }
    } waiting{queue};
    if (queue.waitSpin.count() > 0 && SpinForWake(lock, queue, queue.waitSpin)) {
        ++queue.wakeUps;
        return;
    }
    const Clock& clock = CurrentClock();
    std::optional<double> seconds;
    if (deadlineTicks && !clock.IsManual()) {
        const std::int64_t remaining = *deadlineTicks - clock.Counter();
        if (remaining <= 0) return;
        // Capped so the host-time conversion cannot overflow; the caller re-checks and waits again.
        constexpr double kLongestWaitSeconds = 3600.0;
        seconds = std::min(static_cast<double>(remaining) / static_cast<double>(clock.Frequency()), kLongestWaitSeconds);
    }
    if (queue.wakeDescriptor >= 0) {
        const int wakeDescriptor = queue.wakeDescriptor;
        lock.unlock();
        x11::WaitForWakeOrDisplay(wakeDescriptor, seconds);
        lock.lock();
    } else if (seconds) {
        queue.wake.wait_for(lock, std::chrono::duration<double>(*seconds));
    } else {
        queue.wake.wait(lock);
    }
    ++queue.wakeUps;
}

}  // namespace window

namespace window_statistics {

std::uint64_t WakeUps(DWORD threadId) {
    window::WindowSystem& system = window::System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto found = system.queues.find(threadId);
    return found == system.queues.end() ? 0 : found->second->wakeUps;
}

bool Waiting(DWORD threadId) {
    window::WindowSystem& system = window::System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto found = system.queues.find(threadId);
    return found != system.queues.end() && found->second->waiting;
}

}  // namespace window_statistics

DWORD GetCurrentThreadId() {
    static std::atomic<DWORD> next{1};
    thread_local const DWORD id = next.fetch_add(1, std::memory_order_relaxed);
    return id;
}

}  // namespace platform
