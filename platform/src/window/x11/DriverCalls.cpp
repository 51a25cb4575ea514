// Driver calls on the X display that may never return once it is lost, counted so the program can tell a thread
// stuck in the driver from one that finished.

#include "platform/XDisplay.h"

#include "X11.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

struct DriverCalls {
    std::mutex mutex;
    std::condition_variable ended;
    int underway = 0;
};

DriverCalls& Calls() {
    static DriverCalls* const calls = new DriverCalls;  // marks may be made while the process exits
    return *calls;
}

}  // namespace

XDriverCall::XDriverCall() {
    DriverCalls& calls = Calls();
    const std::lock_guard<std::mutex> lock(calls.mutex);
    ++calls.underway;
}

XDriverCall::~XDriverCall() {
    DriverCalls& calls = Calls();
    {
        const std::lock_guard<std::mutex> lock(calls.mutex);
        --calls.underway;
    }
    calls.ended.notify_all();
}

bool WaitForXDriverCalls(unsigned milliseconds) {
    // A fault report comes from a signal handler, which cannot notify: the wait looks at it in slices.
    constexpr auto kSlice = std::chrono::milliseconds(10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    DriverCalls& calls = Calls();
    std::unique_lock<std::mutex> lock(calls.mutex);
    for (;;) {
        if (window::x11::DriverFaultReported()) return false;
        if (calls.underway == 0) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        calls.ended.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kSlice, deadline - now));
    }
}

}  // namespace platform
