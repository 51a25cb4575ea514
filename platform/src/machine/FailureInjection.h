#pragma once
// Per-call failure injection of the simulated devices: each call kind (an entry number) has a queue of
// failures that its next calls take, one each. Thread-safe; a call with nothing armed takes no lock, so the
// simulated devices pay nothing for it on their hot paths.

#include "platform/Errors.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace platform::devices {

class FailureInjection {
public:
    // The `nth` next call of the entry (1 the very next) fails with `code`.
    void Inject(int entry, HRESULT code, int nth = 1) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::deque<std::optional<HRESULT>>& queue = queues_[entry];
        if (queue.size() < static_cast<std::size_t>(nth)) {
            armed_ += static_cast<std::size_t>(nth) - queue.size();
            queue.resize(static_cast<std::size_t>(nth));
        }
        queue[static_cast<std::size_t>(nth - 1)] = code;
    }
    // What this call of the entry must answer instead of succeeding, if anything.
    std::optional<HRESULT> Take(int entry) {
        if (armed_.load(std::memory_order_acquire) == 0) return std::nullopt;
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = queues_.find(entry);
        if (found == queues_.end() || found->second.empty()) return std::nullopt;
        const std::optional<HRESULT> code = found->second.front();
        found->second.pop_front();
        --armed_;
        return code;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        queues_.clear();
        armed_ = 0;
    }

private:
    std::mutex mutex_;
    // How many queued answers (failures and the successes before them) all queues hold together.
    std::atomic<std::size_t> armed_{0};
    std::map<int, std::deque<std::optional<HRESULT>>> queues_;
};

}  // namespace platform::devices
