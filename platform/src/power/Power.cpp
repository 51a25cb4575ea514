/*
 * Simulates power notifications within the process. DeliverPowerRecord encodes a record once and
 * queues a copy for each matching subscription whose queue has room, and ReadMsgQueue takes the
 * copies out in order. The simulated backlight follows the reader: a queued record changes it when
 * it is read, not when it is delivered. The shared state holds plain pointers that the
 * Subscription destructor removes, so one mutex has to cover delivery, reading and removal.
 */
#include "platform/Power.h"

#include "../handles/HandleTable.h"
#include "platform/Messages.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct QueuedRecord {
    std::vector<std::uint8_t> bytes;
    // The state ReadMsgQueue applies when it takes the record out; empty when the record leaves
    // the backlight alone.
    std::optional<CEDEVICE_POWER_STATE> backlight;
};

class MessageQueue final : public handles::HandleObject {
public:
    explicit MessageQueue(const MSGQUEUEOPTIONS& options)
        : maxMessages(options.dwMaxMessages), maxMessageSize(options.cbMaxMessage) {}

    const DWORD maxMessages;
    const DWORD maxMessageSize;
    std::condition_variable arrived;
    std::deque<QueuedRecord> records;  // guarded by the power state's mutex
};

class Subscription final : public handles::HandleObject {
public:
    Subscription(std::weak_ptr<MessageQueue> queue, DWORD mask) : queue(std::move(queue)), mask(mask) {}
    ~Subscription() override;

    // Weak, so that a subscription does not keep a closed queue alive; once the queue is gone,
    // lock() gives null and delivery passes it over.
    const std::weak_ptr<MessageQueue> queue;
    const DWORD mask;
};

// One lock for the whole power device: records are few and small.
struct PowerState {
    std::mutex mutex;
    CEDEVICE_POWER_STATE backlight = D0;
    // Plain pointers: an owning list would keep the subscriptions alive, and the destructor that
    // takes them off it would not run.
    std::vector<Subscription*> subscriptions;
};

PowerState& State() {
    static PowerState* const state = new PowerState;  // never destroyed: handles may close at exit
    return *state;
}

Subscription::~Subscription() {
    PowerState& state = State();
    // Waits for a delivery in progress, so DeliverPowerRecord never meets a pointer to a destroyed
    // subscription.
    std::lock_guard<std::mutex> lock(state.mutex);
    state.subscriptions.erase(std::remove(state.subscriptions.begin(), state.subscriptions.end(), this),
                              state.subscriptions.end());
}

std::vector<std::uint8_t> Encode(const power_simulation::PowerRecord& record) {
    // Length counts bytes, without a terminator: a state name of 2 units gives 4, and the message
    // is sizeof head + 4 bytes.
    const POWER_BROADCAST head{record.message, record.flags,
                               static_cast<DWORD>(record.stateName.size() * sizeof(char16_t))};
    std::vector<std::uint8_t> bytes(sizeof head + head.Length);
    std::memcpy(bytes.data(), &head, sizeof head);
    std::memcpy(bytes.data() + sizeof head, record.stateName.data(), head.Length);
    return bytes;
}

bool Fail(LONG error) {
    SetLastError(static_cast<DWORD>(error));
    return false;
}

}  // namespace

HANDLE CreateMsgQueue(const char16_t*, const MSGQUEUEOPTIONS* options) {
    if (options == nullptr || options->bReadAccess == 0 || options->cbMaxMessage < sizeof(POWER_BROADCAST)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return handles::Open(std::make_shared<MessageQueue>(*options));
}

BOOL ReadMsgQueue(HANDLE handle, void* buffer, DWORD bufferSize, DWORD* bytesRead, DWORD timeout, DWORD* flags) {
    const std::shared_ptr<MessageQueue> queue = handles::FindAs<MessageQueue>(handle);
    if (queue == nullptr) return Fail(ERROR_INVALID_HANDLE);
    PowerState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    const auto ready = [&queue] { return !queue->records.empty(); };
    // As a count of milliseconds INFINITE would still run out, so it gets a wait without a limit.
    // A timeout of 0 just polls: an empty queue fails with ERROR_TIMEOUT.
    if (timeout == INFINITE) {
        queue->arrived.wait(lock, ready);
    } else if (!queue->arrived.wait_for(lock, std::chrono::milliseconds(timeout), ready)) {
        return Fail(ERROR_TIMEOUT);
    }
    QueuedRecord& next = queue->records.front();
    // A buffer that is too small leaves the record at the front, so the caller can try again with
    // a larger one.
    if (buffer == nullptr || bufferSize < next.bytes.size()) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, next.bytes.data(), next.bytes.size());
    if (bytesRead != nullptr) *bytesRead = static_cast<DWORD>(next.bytes.size());
    if (flags != nullptr) *flags = 0;
    // next refers into the deque, so this must come before pop_front.
    if (next.backlight) state.backlight = *next.backlight;
    queue->records.pop_front();
    return 1;
}

HANDLE RequestPowerNotifications(HANDLE handle, DWORD mask) {
    const std::shared_ptr<MessageQueue> queue = handles::FindAs<MessageQueue>(handle);
    if (queue == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto subscription = std::make_shared<Subscription>(queue, mask);
    {
        // The lock ends before Open: if Open let go of the subscription, its destructor would take
        // the same mutex and deadlock.
        PowerState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.subscriptions.push_back(subscription.get());
    }
    return handles::Open(std::move(subscription));
}

BOOL StopPowerNotifications(HANDLE notification) {
    // Refuses a queue's handle, which CloseHandle would otherwise be given.
    if (handles::FindAs<Subscription>(notification) == nullptr) return Fail(ERROR_INVALID_HANDLE);
    return CloseHandle(notification);
}

DWORD GetDevicePower(const char16_t* device, DWORD, CEDEVICE_POWER_STATE* powerState) {
    if (powerState == nullptr) return static_cast<DWORD>(ERROR_INVALID_PARAMETER);
    if (device == nullptr || std::u16string_view(device) != u"BKL1:") return static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
    PowerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    *powerState = state.backlight;
    return static_cast<DWORD>(ERROR_SUCCESS);
}

namespace power_simulation {

void DeliverPowerRecord(const PowerRecord& record) {
    const std::vector<std::uint8_t> bytes = Encode(record);
    PowerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    bool delivered = false;
    for (Subscription* subscription : state.subscriptions) {
        const std::shared_ptr<MessageQueue> queue = subscription->queue.lock();
        if (queue == nullptr || (subscription->mask & record.message) == 0) continue;
        // A full queue, or one whose records cannot be this large, drops the record as the platform does.
        if (bytes.size() > queue->maxMessageSize) continue;
        // Zero means no limit; with a limit of 2, a third unread record is dropped.
        if (queue->maxMessages != 0 && queue->records.size() >= queue->maxMessages) continue;
        queue->records.push_back(QueuedRecord{bytes, record.backlight});
        queue->arrived.notify_all();
        delivered = true;
    }
    // With no copy queued, no read will apply the state later, so it takes effect now.
    if (!delivered && record.backlight) state.backlight = *record.backlight;
}

CEDEVICE_POWER_STATE Backlight() {
    PowerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.backlight;
}

void SetBacklight(CEDEVICE_POWER_STATE backlight) {
    PowerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.backlight = backlight;
}

}  // namespace power_simulation
}  // namespace platform
