// Putting messages into queues: posting, thread messages, quit, simulated input, and sending.

#include "Spin.h"
#include "WindowSystem.h"
#include "sharing/Sharing.h"

#include "platform/Clock.h"
#include "platform/WindowSharing.h"

#include <chrono>
#include <optional>

namespace platform {

using namespace window;

namespace {

void Enqueue(ThreadQueue& queue, std::deque<MSG>& messages, const MSG& message) {
    messages.push_back(message);
    Wake(queue);
}

}  // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    const MSG queued = MakeMessage(hwnd, message, wParam, lParam);
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) return 0;
    Enqueue(*record->owner, record->owner->posted, queued);
    return 1;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (threadId == GetCurrentThreadId()) CurrentQueue();  // the caller's own queue always exists
    const MSG queued = MakeMessage(nullptr, message, wParam, lParam);
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto found = system.queues.find(threadId);
    if (found == system.queues.end()) return 0;
    Enqueue(*found->second, found->second->posted, queued);
    return 1;
}

void PostQuitMessage(int exitCode) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    if (!self) return;
    ThreadQueue& queue = *self;
    std::lock_guard<std::mutex> lock(System().mutex);
    queue.quitPosted = true;
    queue.exitCode = exitCode;
    Wake(queue);
}

BOOL SimulateInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG queued = MakeMessage(hwnd, message, wParam, lParam);
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) return 0;
    std::deque<MSG>& input = record->owner->input;
    // Only the newest pointer position matters, but a move is merged only with a move that is the last
    // waiting input, so that it never jumps ahead of a button message queued after it.
    if (message == WM_MOUSEMOVE && !input.empty() && input.back().message == WM_MOUSEMOVE &&
        input.back().hwnd == hwnd) {
        input.back() = queued;
        return 1;
    }
    Enqueue(*record->owner, input, queued);
    return 1;
}

namespace {

// How long a sender spins for its answer before it sleeps: a receiver that is awake answers within a few
// microseconds, while waking a sleeping sender costs tens of them on a busy machine.
constexpr std::chrono::microseconds kReplySpin{50};

// Sends and waits for the result, at most until deadlineTicks on the clock in force (none: no limit).
// nullopt when the window does not exist, dies meanwhile (0 then, as the platform answers), or the time
// ran out first; a message that timed out is still handled later.
std::optional<LRESULT> Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::optional<DWORD> timeout) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    if (!self) return std::nullopt;  // a thread whose queue has gone could not wait for the answer
    WindowSystem& system = System();
    std::unique_lock<std::mutex> lock(system.mutex, std::defer_lock);
    LockSpinning(lock);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) {
        lock.unlock();
        return sharing::SendToRemoteWindow(hwnd, message, wParam, lParam,
                                           timeout ? *timeout : kCopyDataTimeoutMilliseconds);
    }
    if (record->owner == self) {
        const WNDPROC procedure = record->procedure;
        lock.unlock();
        return procedure(hwnd, message, wParam, lParam);
    }
    const std::optional<std::int64_t> deadline =
        timeout ? std::optional<std::int64_t>(CurrentClock().Counter() + MillisecondsToTicks(*timeout)) : std::nullopt;
    auto sent = std::make_shared<SentMessage>(hwnd, message, wParam, lParam, self);
    record->owner->sent.push_back(sent);
    Wake(*record->owner);
    // While waiting, handle what other threads send to this one, so that two threads sending to each other
    // do not wait forever.
    while (!sent->done.load(std::memory_order_relaxed)) {
        if (HandleNextSentMessage(lock, *self)) continue;
        // The answer is read without the lock, so the sender does not queue up behind the receiver, which
        // still holds it for a moment after replying.
        const std::uint64_t seen = self->wakeCount.load(std::memory_order_acquire);
        lock.unlock();
        SpinUntil(
            [&sent, &self, seen] {
                return sent->done.load(std::memory_order_acquire) ||
                       self->wakeCount.load(std::memory_order_acquire) != seen;
            },
            kReplySpin);
        if (sent->done.load(std::memory_order_acquire)) return sent->result;
        LockSpinning(lock);
        if (self->wakeCount.load(std::memory_order_relaxed) != seen) continue;
        if (!deadline) {
            self->wake.wait(lock);
        } else if (CurrentClock().Counter() >= *deadline) {
            return std::nullopt;
        } else {
            WaitForQueue(lock, *self, deadline);
        }
    }
    return sent->result;
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Send(hwnd, message, wParam, lParam, std::nullopt).value_or(0);
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                           DWORD_PTR* result) {
    const std::optional<LRESULT> answer = Send(hwnd, message, wParam, lParam, timeout);
    if (result != nullptr) *result = answer ? static_cast<DWORD_PTR>(*answer) : 0;
    return answer ? 1 : 0;
}

}  // namespace platform
