// Driver calls on the X display that may never return once it is lost, counted so the program can tell a thread
// stuck in the driver from one that finished.

#include "platform/XDisplay.h"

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
    DriverCalls& calls = Calls();
    std::unique_lock<std::mutex> lock(calls.mutex);
    return calls.ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return calls.underway == 0; });
}

}  // namespace platform
