/*
 * Keeps an ordinary and an idle queue of functions that threads fill through Post and PostWhenIdle
 * and a consumer empties through ProcessOne or ProcessAll. One mutex guards both queues and the
 * closed and stop flags. Functions are moved out under the lock but called after its release, so a
 * running function may itself post or cancel. A consumer learns of work from the posted signals or
 * by blocking in WaitForRequest.
 */
#include "tarnwell/ThreadDispatcher.h"

#include <utility>

CThreadDispatcher::ClientId CThreadDispatcher::NextClientId() {
    return nextClientId_.fetch_add(1, std::memory_order_relaxed);
}

CThreadDispatcher::~CThreadDispatcher() { Close(); }

bool CThreadDispatcher::TryPost(Lane lane, ClientId clientId, Function& function) {
    std::lock_guard<std::mutex> lock(queueLock_);
    if (closed_) return false;
    if (lane == Lane::Ordinary) {
        queue_.push_back(Request{clientId, true, std::move(function)});
        // Slots run while the queue lock is held, so they must not call back into the dispatcher.
        RequestPosted();
    } else {
        idleQueue_.push_back(Request{clientId, true, std::move(function)});
        IdleRequestPosted();
    }
    requestQueued_.notify_one();
    return true;
}

bool CThreadDispatcher::Post(ClientId clientId, Function function) {
    // A refused function stays in the parameter and is destroyed on return, after the lock was released.
    return TryPost(Lane::Ordinary, clientId, function);
}

bool CThreadDispatcher::PostWhenIdle(ClientId clientId, Function function) {
    return TryPost(Lane::Idle, clientId, function);
}

void CThreadDispatcher::Close() {
    // These outlive the inner block, so the dropped functions are destroyed after the lock is
    // released.
    Queue dropped;
    Queue droppedIdle;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        closed_ = true;
        dropped.swap(queue_);
        droppedIdle.swap(idleQueue_);
    }
}

void CThreadDispatcher::Cancel(ClientId clientId) {
    std::lock_guard<std::mutex> lock(queueLock_);
    for (Queue* queue : {&queue_, &idleQueue_}) {
        const auto range = queue->get<ByClient>().equal_range(clientId);
        // A cancelled request keeps its place until TakeOldest removes it, so it still uses up one
        // ProcessOne call.
        for (auto it = range.first; it != range.second; ++it) it->active = false;
    }
}

bool CThreadDispatcher::TakeOldest(Function& function, std::initializer_list<Lane> lanes) {
    std::lock_guard<std::mutex> lock(queueLock_);
    for (const Lane lane : lanes) {
        Queue& queue = lane == Lane::Ordinary ? queue_ : idleQueue_;
        if (queue.empty()) continue;
        const Request& oldest = queue.front();
        if (oldest.active) function = std::move(oldest.function);
        queue.pop_front();
        // True means that a request was removed; a cancelled one leaves the function as it was,
        // which is why callers test it.
        return true;
    }
    return false;
}

std::size_t CThreadDispatcher::IdleWaiting() {
    std::lock_guard<std::mutex> lock(queueLock_);
    return idleQueue_.size();
}

void CThreadDispatcher::ProcessOne() {
    Function function;
    if (TakeOldest(function, {Lane::Ordinary, Lane::Idle}) && function) function();
}

void CThreadDispatcher::ProcessAll() {
    // Idle functions posted while this runs wait for a later call: with two waiting at the start,
    // a third posted by the first stays queued. Ordinary requests have no such limit.
    std::size_t idle = IdleWaiting();
    for (Function function;; function.clear()) {
        if (TakeOldest(function, {Lane::Ordinary})) {
            if (function) function();
        } else if (idle > 0 && TakeOldest(function, {Lane::Idle})) {
            --idle;
            if (function) function();
        } else {
            return;
        }
    }
}

bool CThreadDispatcher::WaitForRequest() {
    std::unique_lock<std::mutex> lock(queueLock_);
    requestQueued_.wait(lock, [this] { return stopWaiting_ || !queue_.empty() || !idleQueue_.empty(); });
    return !stopWaiting_;
}

void CThreadDispatcher::StopWaiting() {
    std::lock_guard<std::mutex> lock(queueLock_);
    stopWaiting_ = true;
    requestQueued_.notify_all();
}
