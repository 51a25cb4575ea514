// The passes over a body after the first: each waits for the UI thread's other messages, then reads on.

#include "HTTP/WinInetHTTPClient.h"

#include <algorithm>
#include <map>

namespace Parvel::Services::HTTP {
namespace {

// The continuation timers running, with the client each belongs to. UI thread only.
std::map<platform::UINT_PTR, std::weak_ptr<WinInetHTTPClient*>>& ContinuationTimers() {
    static std::map<platform::UINT_PTR, std::weak_ptr<WinInetHTTPClient*>> timers;
    return timers;
}

}  // namespace

void WinInetHTTPClient::ContinueReadingLater(RequestID id) {
    if (std::find(continuing_.begin(), continuing_.end(), id) == continuing_.end()) {
        continuing_.push_back(id);
    }
    if (continuationTimer_ != 0) {
        return;
    }
    continuationTimer_ = platform::SetTimer(nullptr, 0, platform::USER_TIMER_MINIMUM, &OnContinuationTimer);
    ContinuationTimers()[continuationTimer_] = alive_;
}

void WinInetHTTPClient::OnContinuationTimer(platform::HWND, platform::UINT, platform::UINT_PTR timer,
                                            platform::DWORD) {
    platform::KillTimer(nullptr, timer);
    auto& timers = ContinuationTimers();
    const auto found = timers.find(timer);
    if (found == timers.end()) {
        return;
    }
    const auto client = found->second.lock();
    timers.erase(found);
    if (client) {
        (*client)->continuationTimer_ = 0;
        (*client)->ContinueReading();
    }
}

void WinInetHTTPClient::ContinueReading() {
    // A request may end, or ask for another pass, while the others read.
    const std::vector<RequestID> waiting = std::move(continuing_);
    continuing_.clear();
    for (const RequestID id : waiting) {
        ReadLoop(id);
    }
}

void WinInetHTTPClient::StopContinuationTimer() {
    if (continuationTimer_ == 0) {
        return;
    }
    platform::KillTimer(nullptr, continuationTimer_);
    ContinuationTimers().erase(continuationTimer_);
    continuationTimer_ = 0;
}

}  // namespace Parvel::Services::HTTP
