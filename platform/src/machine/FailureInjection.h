#pragma once
// Per-call failure injection of the simulated devices: each call kind (an entry number) has a queue of
// failures that its next calls take, one each. Thread-safe.

#include "platform/Errors.h"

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
        if (queue.size() < static_cast<std::size_t>(nth)) queue.resize(static_cast<std::size_t>(nth));
        queue[static_cast<std::size_t>(nth - 1)] = code;
    }
    // What this call of the entry must answer instead of succeeding, if anything.
    std::optional<HRESULT> Take(int entry) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = queues_.find(entry);
        if (found == queues_.end() || found->second.empty()) return std::nullopt;
        const std::optional<HRESULT> code = found->second.front();
        found->second.pop_front();
        return code;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        queues_.clear();
    }

private:
    std::mutex mutex_;
    std::map<int, std::deque<std::optional<HRESULT>>> queues_;
};

}  // namespace platform::devices
