#include "Delivery.h"

#include "Wire.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WindowSharing.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::window::sharing {
namespace {

struct Deliveries {
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<Incoming> waiting;
    bool started = false;
};

Deliveries& TheDeliveries() {
    static Deliveries* const deliveries = new Deliveries;  // its thread runs until the process ends
    return *deliveries;
}

struct Deadline {
    std::int64_t ticks;
};

bool BeforeDeadline(const void* context) {
    return CurrentClock().Counter() < static_cast<const Deadline*>(context)->ticks;
}

void Answer(Incoming& request) {
    std::vector<std::uint8_t>& bytes = request.Bytes();
    const COPYDATASTRUCT data{static_cast<UINT_PTR>(request.Kind()), static_cast<DWORD>(bytes.size()),
                              bytes.empty() ? nullptr : bytes.data()};
    // Never without a time-out: a window that does not answer would hold this thread, and every request queued
    // behind it would wait in vain until the queue is full and later ones are dropped. Unanswered, the
    // connection closes without a result and the sender reports that its message was not taken.
    DWORD_PTR result = 0;
    if (SendMessageTimeout(request.Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), 0,
                           kCopyDataTimeoutMilliseconds, &result) == 0) {
        return;
    }
    const std::int64_t answer = static_cast<std::int64_t>(result);
    const Deadline replyDeadline{CurrentClock().Counter() + MillisecondsToTicks(kCopyDataTimeoutMilliseconds)};
    WriteAll(request.Socket(), &answer, sizeof answer, &BeforeDeadline, &replyDeadline);
}

void Run() {
    Deliveries& deliveries = TheDeliveries();
    for (;;) {
        std::unique_lock<std::mutex> lock(deliveries.mutex);
        deliveries.queued.wait(lock, [&] { return !deliveries.waiting.empty(); });
        Incoming request = std::move(deliveries.waiting.front());
        deliveries.waiting.pop_front();
        lock.unlock();
        Answer(request);
    }
}

}  // namespace

bool Deliver(Incoming request) {
    Deliveries& deliveries = TheDeliveries();
    std::lock_guard<std::mutex> lock(deliveries.mutex);
    if (deliveries.waiting.size() >= kMostWaitingDeliveries) return false;
    deliveries.waiting.push_back(std::move(request));
    if (!deliveries.started) {
        std::thread(&Run).detach();
        deliveries.started = true;
    }
    deliveries.queued.notify_one();
    return true;
}

}  // namespace platform::window::sharing
