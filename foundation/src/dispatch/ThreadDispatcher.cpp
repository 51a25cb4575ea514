#include "tarnwell/ThreadDispatcher.h"

#include <utility>

CThreadDispatcher::ClientId CThreadDispatcher::NextClientId() {
    return nextClientId_.fetch_add(1, std::memory_order_relaxed);
}

CThreadDispatcher::~CThreadDispatcher() { Close(); }

bool CThreadDispatcher::TryPost(ClientId clientId, Function& function) {
    std::lock_guard<std::mutex> lock(queueLock_);
    if (closed_) return false;
    queue_.push_back(Request{clientId, true, std::move(function)});
    RequestPosted();
    requestQueued_.notify_one();
    return true;
}

bool CThreadDispatcher::Post(ClientId clientId, Function function) {
    // A refused function stays in the parameter and is destroyed on return, after the lock was released.
    return TryPost(clientId, function);
}

void CThreadDispatcher::Close() {
    Queue dropped;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        closed_ = true;
        dropped.swap(queue_);
    }
}

void CThreadDispatcher::Cancel(ClientId clientId) {
    std::lock_guard<std::mutex> lock(queueLock_);
    const auto range = queue_.get<ByClient>().equal_range(clientId);
    for (auto it = range.first; it != range.second; ++it) it->active = false;
}

bool CThreadDispatcher::TakeOldest(Function& function) {
    std::lock_guard<std::mutex> lock(queueLock_);
    if (queue_.empty()) return false;
    const Request& oldest = queue_.front();
    if (oldest.active) function = std::move(oldest.function);
    queue_.pop_front();
    return true;
}

void CThreadDispatcher::ProcessOne() {
    Function function;
    if (TakeOldest(function) && function) function();
}

void CThreadDispatcher::ProcessAll() {
    for (Function function; TakeOldest(function); function.clear()) {
        if (function) function();
    }
}

bool CThreadDispatcher::WaitForRequest() {
    std::unique_lock<std::mutex> lock(queueLock_);
    requestQueued_.wait(lock, [this] { return stopWaiting_ || !queue_.empty(); });
    return !stopWaiting_;
}

void CThreadDispatcher::StopWaiting() {
    std::lock_guard<std::mutex> lock(queueLock_);
    stopWaiting_ = true;
    requestQueued_.notify_all();
}
