// Putting messages into queues: posting, idle messages, thread messages, quit, simulated input, and sending.

#include "Sending.h"
#include "Spin.h"
#include "WindowSystem.h"
#include "sharing/Sharing.h"

#include "platform/Clock.h"
#include "platform/WindowSharing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>

namespace platform {

using namespace window;

namespace {

void Enqueue(ThreadQueue& queue, std::deque<MSG>& messages, const MSG& message) {
    messages.push_back(message);
    Wake(queue);
}

// Queues the message in one list of its window's thread; 0 when the window does not exist.
BOOL PostToWindowThread(std::deque<MSG> ThreadQueue::*messages, const MSG& queued) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, queued.hwnd);
    if (record == nullptr) return 0;
    ThreadQueue& owner = *record->owner;
    Enqueue(owner, owner.*messages, queued);
    return 1;
}

}  // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    return PostToWindowThread(&ThreadQueue::posted, MakeMessage(hwnd, message, wParam, lParam));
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

BOOL PostIdleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostToWindowThread(&ThreadQueue::idle, MakeMessage(hwnd, message, wParam, lParam));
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

// What becomes of a message whose sender stops waiting before the answer.
enum class OnTimeOut {
    Leave,     // it stays queued and is still handled later, as on the platform
    Withdraw,  // it is taken back out, unless the window has taken it already
};

struct SendLimit {
    std::optional<std::int64_t> deadlineTicks;  // none: no limit
    OnTimeOut onTimeOut = OnTimeOut::Leave;
    const std::atomic<bool>* abandoned = nullptr;  // once set, the sender stops waiting as at its deadline
};

SendLimit LimitOf(std::optional<DWORD> timeout) {
    if (!timeout) return SendLimit{};
    return SendLimit{CurrentClock().Counter() + MillisecondsToTicks(*timeout), OnTimeOut::Leave};
}

// The milliseconds left until the deadline on the clock in force, rounded up; 0 once it has passed.
DWORD MillisecondsUntil(std::int64_t deadlineTicks) {
    const Clock& clock = CurrentClock();
    const std::int64_t remaining = std::max<std::int64_t>(0, deadlineTicks - clock.Counter());
    const std::int64_t milliseconds = (remaining * 1000 + clock.Frequency() - 1) / clock.Frequency();
    return static_cast<DWORD>(std::min<std::int64_t>(milliseconds, std::numeric_limits<DWORD>::max()));
}

// Takes a message that its window's thread has not taken yet back out of the queue; false when the thread has
// taken it (it is being handled, or was answered). Lock held.
bool Withdraw(ThreadQueue& receiver, const std::shared_ptr<SentMessage>& sent) {
    const auto found = std::find(receiver.sent.begin(), receiver.sent.end(), sent);
    if (found == receiver.sent.end()) return false;
    receiver.sent.erase(found);
    return true;
}

// The answer of a message marked done; none when no procedure ran.
std::optional<LRESULT> AnswerOf(const SentMessage& sent) {
    if (sent.refused) return std::nullopt;
    return sent.result;
}

// Sends and waits for the result, at most until the limit's deadline on the clock in force. nullopt when the
// window does not exist, goes (or its thread ends) before handling the message, or the time ran out first; what
// then becomes of the message the limit says.
std::optional<LRESULT> Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, SendLimit limit,
                            std::function<bool()> confirmTaken = {}) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    if (!self) return std::nullopt;  // a thread whose queue has gone could not wait for the answer
    WindowSystem& system = System();
    std::unique_lock<std::mutex> lock(system.mutex, std::defer_lock);
    LockSpinning(lock);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) {
        lock.unlock();
        return sharing::SendToRemoteWindow(
            hwnd, message, wParam, lParam,
            limit.deadlineTicks ? MillisecondsUntil(*limit.deadlineTicks) : kCopyDataTimeoutMilliseconds);
    }
    if (record->owner == self) {
        const WNDPROC procedure = record->procedure;
        lock.unlock();
        return procedure(hwnd, message, wParam, lParam);
    }
    const std::shared_ptr<ThreadQueue> receiver = record->owner;
    auto sent = std::make_shared<SentMessage>(hwnd, message, wParam, lParam, self);
    sent->confirmTaken = std::move(confirmTaken);
    receiver->sent.push_back(sent);
    Wake(*receiver);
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
        if (sent->done.load(std::memory_order_acquire)) return AnswerOf(*sent);
        LockSpinning(lock);
        if (self->wakeCount.load(std::memory_order_relaxed) != seen) continue;
        if (limit.abandoned != nullptr && limit.abandoned->load()) {
            if (Withdraw(*receiver, sent)) return std::nullopt;
            // Taken already: it is being handled, and its answer is what the caller must hear.
            limit.abandoned = nullptr;
            limit.deadlineTicks.reset();
            continue;
        }
        if (!limit.deadlineTicks) {
            self->wake.wait(lock);
        } else if (CurrentClock().Counter() >= *limit.deadlineTicks) {
            if (limit.onTimeOut == OnTimeOut::Leave || Withdraw(*receiver, sent)) return std::nullopt;
            // The window took it just as the time ran out: it is being handled, and its answer is what the
            // caller must hear.
            limit.deadlineTicks.reset();
        } else {
            WaitForQueue(lock, *self, limit.deadlineTicks);
        }
    }
    return AnswerOf(*sent);
}

}  // namespace

namespace window {

SentMessage::SentMessage(HWND window, UINT number, WPARAM w, LPARAM l, std::shared_ptr<ThreadQueue> from)
    : hwnd(window), message(number), wParam(w), lParam(l), sender(std::move(from)) {
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(l);
    if (number != WM_COPYDATA || record == nullptr) return;
    const auto* bytes = static_cast<const std::uint8_t*>(record->lpData);
    if (bytes != nullptr) carriedBytes_.assign(bytes, bytes + record->cbData);
    carriedRecord_ = COPYDATASTRUCT{record->dwData, record->cbData, bytes == nullptr ? nullptr : carriedBytes_.data()};
    lParam = reinterpret_cast<LPARAM>(&carriedRecord_);
}

std::optional<LRESULT> SendOrWithdraw(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      std::int64_t deadlineTicks, std::function<bool()> confirmTaken,
                                      const std::atomic<bool>* abandoned) {
    return Send(hwnd, message, wParam, lParam, SendLimit{deadlineTicks, OnTimeOut::Withdraw, abandoned},
                std::move(confirmTaken));
}

}  // namespace window

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Send(hwnd, message, wParam, lParam, SendLimit{}).value_or(0);
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                           DWORD_PTR* result) {
    const std::optional<LRESULT> answer = Send(hwnd, message, wParam, lParam, LimitOf(timeout));
    if (result != nullptr) *result = answer ? static_cast<DWORD_PTR>(*answer) : 0;
    return answer ? 1 : 0;
}

}  // namespace platform
