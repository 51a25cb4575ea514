#pragma once
// A call that waits on the manual clock (a send with a time-out, a timer) sees time pass only while it sleeps:
// the clock moves on in steps whenever the call's thread is asleep in the kernel, never while it runs or waits
// for a processor. However long a busy machine holds either thread back, the call sees no time pass before it
// starts waiting nor after it has returned, so the time it waited can be bounded from both sides.

#include "kit/FakeClock.h"

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

namespace testkit {

// Whether the thread of this process is asleep in the kernel (state S or D), as a thread blocked in a wait is.
inline bool ThreadSleeps(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t name = text.rfind(')');  // the state follows the thread's name and a space
    return name != std::string::npos && name + 2 < text.size() && (text[name + 2] == 'S' || text[name + 2] == 'D');
}

// Runs the call on a thread of its own and advances the clock by `stepMilliseconds` each time that thread is
// seen asleep, until the call returns. Brief sleeps outside the call's waits (a contended lock) cost a step each.
template <class Call>
void AdvanceWhileAsleep(FakeClock& clock, platform::DWORD stepMilliseconds, Call call) {
    std::atomic<pid_t> thread{0};
    std::future<void> returned = std::async(std::launch::async, [&thread, &call] {
        thread.store(static_cast<pid_t>(::syscall(SYS_gettid)));
        call();
    });
    while (returned.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        const pid_t id = thread.load();
        if (id != 0 && ThreadSleeps(id)) {
            clock.AdvanceMilliseconds(stepMilliseconds);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    returned.get();
}

}  // namespace testkit
