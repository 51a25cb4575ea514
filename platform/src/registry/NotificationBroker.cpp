/*
 * Delivers registry changes to watchers on a thread of its own. Publish matches a change against
 * the watches and queues one delivery for each match; Run takes them in order and calls back, or
 * posts a message, with mutex_ released. The other state is shared under mutex_: work_ wakes the
 * thread, idle_ wakes callers waiting for deliveries to end. Deliveries are counted by the outside
 * change that led to them, so a caller can wait for changes up to a point and ignore later ones.
 */
#include "NotificationBroker.h"

#include "platform/Messages.h"
#include "platform/ThreadStart.h"

namespace platform::registry {
namespace {

// The handle is the watch's number, not a pointer, so a stale one is only looked up and never
// dereferenced.
HREGNOTIFY ToHandle(std::uint64_t watch) { return reinterpret_cast<HREGNOTIFY>(static_cast<std::uintptr_t>(watch)); }
std::uint64_t FromHandle(HREGNOTIFY notification) { return reinterpret_cast<std::uintptr_t>(notification); }

void Deliver(HREGNOTIFY notification, const CallbackTarget& target, const std::optional<std::vector<BYTE>>& data) {
    // An empty value still has data (a valid pointer, size 0); only "no value" gets a null pointer.
    static const BYTE kEmpty = 0;
    const BYTE* bytes = !data ? nullptr : data->empty() ? &kEmpty : data->data();
    target.callback(notification, target.userData, bytes, data ? static_cast<UINT>(data->size()) : 0);
}

void Deliver(HREGNOTIFY, const WindowTarget& target, const std::optional<std::vector<BYTE>>&) {
    PostMessage(target.window, target.message, target.userData, 0);
}

}  // namespace

NotificationBroker& NotificationBroker::Instance() {
    // Never destroyed: objects that close their notifications in exit-time destructors may outlive any static.
    // Its thread runs only while a watch exists.
    static NotificationBroker& broker = *new NotificationBroker;
    return broker;
}

void NotificationBroker::Publish(const Change& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A change made by a callback inherits the cause of the running delivery. If outside change 5
    // matches two watches and one callback makes a change with one match, pending_[5] goes from 2
    // to 3.
    const std::uint64_t cause = OnBrokerThread() ? runningCause_ : ++changes_;
    bool queued = false;
    for (const auto& [id, watch] : watches_) {
        if (watch.hive != change.hive || watch.keyPath != change.keyPath) continue;
        if (watch.valueName && *watch.valueName != change.valueName) continue;
        // A watch of the whole key gets no data; a deleted value has none.
        std::optional<std::vector<BYTE>> data;
        // The bytes are copied because the delivery runs later, when the store may have changed
        // the value.
        if (watch.valueName && change.data) data.emplace(change.data->begin(), change.data->end());
        queue_.push_back(Delivery{id, std::move(data), cause});
        ++pending_[cause];
        queued = true;
    }
    if (queued) work_.notify_one();
}

HREGNOTIFY NotificationBroker::Add(Watch watch) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) thread_ = platform::StartThread([this, generation = ++generation_] { Run(generation); });
    const std::uint64_t id = nextWatch_++;
    watches_.emplace(id, std::move(watch));
    return ToHandle(id);
}

bool NotificationBroker::HasWatches() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !watches_.empty();
}

HRESULT NotificationBroker::Close(HREGNOTIFY notification) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t id = FromHandle(notification);
    // With the watch gone, Run skips its queued deliveries, so only a callback already in flight
    // needs waiting for. Numbers start at 1 and are not reused: a null handle or a second close
    // ends here.
    if (watches_.erase(id) == 0) return HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE);
    WaitWhileRunning(lock, id);
    EndThreadWhenUnwatched(lock);
    return S_OK;
}

void NotificationBroker::CloseAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    watches_.clear();
    for (const Delivery& dropped : queue_) Ended(dropped.cause);
    queue_.clear();
    idle_.notify_all();
    WaitWhileRunning(lock, running_);
    EndThreadWhenUnwatched(lock);
}

void NotificationBroker::EndThreadWhenUnwatched(std::unique_lock<std::mutex>& lock) {
    if (!watches_.empty() || !thread_.joinable() || OnBrokerThread()) return;
    for (const Delivery& dropped : queue_) Ended(dropped.cause);
    queue_.clear();
    idle_.notify_all();
    // A watch added while this one ends starts a thread of the next generation, which this does not end.
    ended_ = generation_;
    std::thread ending = std::move(thread_);
    work_.notify_all();
    // The ending thread needs mutex_ to wake and leave Run, so joining with the lock held would
    // never return.
    lock.unlock();
    ending.join();
    lock.lock();
}

void NotificationBroker::WaitForDelivery() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (OnBrokerThread()) return;
    // Not an empty queue: that could take as long as other threads keep writing.
    const std::uint64_t last = changes_;
    // pending_ is ordered by cause, so its first entry is the oldest unfinished one. With last =
    // 7, the wait ends once that entry is 8 or more.
    idle_.wait(lock, [this, last] { return pending_.empty() || pending_.begin()->first > last; });
}

void NotificationBroker::Ended(std::uint64_t cause) {
    const auto entry = pending_.find(cause);
    // The cause must still have an entry; it goes at zero because WaitForDelivery looks at the
    // first key, not at the counts.
    if (--entry->second == 0) pending_.erase(entry);
}

void NotificationBroker::WaitWhileRunning(std::unique_lock<std::mutex>& lock, std::uint64_t watch) {
    if (watch == 0 || OnBrokerThread()) return;
    idle_.wait(lock, [this, watch] { return running_ != watch; });
}

void NotificationBroker::Run(std::uint64_t generation) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_.wait(lock, [this, generation] { return ended_ >= generation || !queue_.empty(); });
        if (ended_ >= generation) return;
        Delivery delivery = std::move(queue_.front());
        queue_.pop_front();
        const auto found = watches_.find(delivery.watch);
        if (found != watches_.end()) {
            // Copied, since another thread may close the watch and erase its entry while the lock
            // is released.
            const auto target = found->second.target;
            running_ = delivery.watch;
            runningCause_ = delivery.cause;
            lock.unlock();
            std::visit([&](const auto& kind) { Deliver(ToHandle(delivery.watch), kind, delivery.data); }, target);
            lock.lock();
            running_ = 0;
        }
        // Counted down only after the callback, so that changes it published are already counted
        // and the cause cannot reach zero too early.
        Ended(delivery.cause);
        idle_.notify_all();
    }
}

}  // namespace platform::registry
