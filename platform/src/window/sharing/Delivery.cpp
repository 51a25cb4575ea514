#include "Delivery.h"

#include "Sharing.h"
#include "Wire.h"

#include "../Sending.h"
#include "../WindowSystem.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/ThreadStart.h"
#include "platform/WindowSharing.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::window::sharing {
namespace {

// A complete request and when its window must have taken it: the sender's time-out (its head carries it) runs
// from the request's arrival, not from its turn, so requests queued behind one that waits in vain are not held longer than their peers
// wait for a verdict.
struct Delivery {
    Incoming request;
    std::int64_t deadlineTicks;
};

struct Deliveries {
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<Delivery> waiting;
    // Set with the mutex held; read without it by the request being handed over, which gives up once set.
    std::atomic<bool> stopping{false};
    std::thread thread;  // runs from the first request until sharing ends
};

Deliveries& TheDeliveries() {
    static Deliveries* const deliveries = new Deliveries;  // kept to the very end, as the listener is
    return *deliveries;
}

struct Deadline {
    std::int64_t ticks;
};

bool BeforeDeadline(const void* context) {
    return CurrentClock().Counter() < static_cast<const Deadline*>(context)->ticks;
}

void Answer(Delivery& delivery, const std::atomic<bool>& stopping) {
    // Its time ran out while it waited for its turn: its peer hears "not taken", so the window never sees it.
    if (CurrentClock().Counter() >= delivery.deadlineTicks) return;
    // Its window was withdrawn (its program is ending): nothing more reaches it.
    if (!StillShared(delivery.request.Window())) return;
    Incoming& request = delivery.request;
    std::vector<std::uint8_t>& bytes = request.Bytes();
    const COPYDATASTRUCT data{static_cast<UINT_PTR>(request.Kind()), static_cast<DWORD>(bytes.size()),
                              bytes.empty() ? nullptr : bytes.data()};
    // Never without a time-out: a window that does not answer would hold this thread, and every request queued
    // behind it would wait in vain until the queue is full and later ones are dropped. A request the window has
    // not taken in time is taken back and never handled, so the peer's "not taken" (the connection closes
    // unanswered) is true; one the window took meanwhile is answered once handled.
    // The window takes the request only while it is still shared (its program is not ending) and its sender
    // still waits: the mark is written as it takes it, and a sender that gave up has shut the connection, so
    // the write fails and no procedure runs (Remote.cpp).
    const HWND window = request.Window();
    const int socket = request.Socket();
    const std::optional<LRESULT> result = SendOrWithdraw(
        window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), delivery.deadlineTicks, [window, socket] {
            const std::uint8_t taken = window_sharing::kTakenMark;
            return StillShared(window) && ::send(socket, &taken, sizeof taken, MSG_DONTWAIT | MSG_NOSIGNAL) ==
                                              static_cast<ssize_t>(sizeof taken);
        },
        &stopping);
    if (!result) return;
    const std::int64_t answer = static_cast<std::int64_t>(*result);
    const Deadline replyDeadline{CurrentClock().Counter() + MillisecondsToTicks(kCopyDataTimeoutMilliseconds)};
    WriteAll(request.Socket(), &answer, sizeof answer, &BeforeDeadline, &replyDeadline);
}

void Run() {
    Deliveries& deliveries = TheDeliveries();
    for (;;) {
        std::unique_lock<std::mutex> lock(deliveries.mutex);
        deliveries.queued.wait(lock, [&] { return deliveries.stopping || !deliveries.waiting.empty(); });
        if (deliveries.stopping) return;
        Delivery delivery = std::move(deliveries.waiting.front());
        deliveries.waiting.pop_front();
        lock.unlock();
        Answer(delivery, deliveries.stopping);
    }
}

}  // namespace

bool Deliver(Incoming request) {
    Deliveries& deliveries = TheDeliveries();
    std::lock_guard<std::mutex> lock(deliveries.mutex);
    if (deliveries.waiting.size() >= kMostWaitingDeliveries) return false;
    const std::int64_t deadline = CurrentClock().Counter() + MillisecondsToTicks(request.TimeoutMilliseconds());
    deliveries.waiting.push_back(Delivery{std::move(request), deadline});
    if (!deliveries.thread.joinable()) deliveries.thread = platform::StartThread(&Run);
    deliveries.queued.notify_one();
    return true;
}

void EndDeliveries() {
    Deliveries& deliveries = TheDeliveries();
    std::thread thread;
    std::deque<Delivery> unanswered;
    {
        std::lock_guard<std::mutex> lock(deliveries.mutex);
        thread.swap(deliveries.thread);
        deliveries.stopping = true;
    }
    deliveries.queued.notify_one();
    // The request being handed over gives up at once, unless its window took it already: its window may be
    // the caller's own, which takes nothing while it waits here.
    WakeAllQueues();
    if (thread.joinable()) thread.join();
    {
        std::lock_guard<std::mutex> lock(deliveries.mutex);
        unanswered.swap(deliveries.waiting);
        deliveries.stopping = false;
    }
    // Their connections close unanswered as they go: each sender hears "not taken".
}

}  // namespace platform::window::sharing
