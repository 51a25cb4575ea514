#pragma once
// Waits of a thread on the process's clock that end at once when the thread is asked to stop: the waiter holds
// the lock that guards its stop flag, and whoever sets the flag notifies the condition variable.

#include "platform/Clock.h"
#include "platform/Types.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// Waits under `lock` until `done()` holds or the milliseconds have passed on the clock in force; returns done().
// The clock is looked up on every turn: a clock installed meanwhile starts the wait over in its own ticks. A
// manual clock moves without notifying `wake`, so it is looked at again every few milliseconds.
template <class Done>
bool WaitOnClock(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, DWORD milliseconds, Done done) {
    const Clock* started = &CurrentClock();
    std::int64_t deadline = started->Counter() + MillisecondsToTicks(milliseconds);
    while (!done()) {
        const Clock& clock = CurrentClock();
        if (&clock != started) {
            started = &clock;
            deadline = clock.Counter() + MillisecondsToTicks(milliseconds);
        }
        const std::int64_t remaining = deadline - clock.Counter();
        if (remaining <= 0) return false;
        const auto slice = clock.IsManual() ? std::chrono::duration<double>(0.005)
                                            : std::chrono::duration<double>(static_cast<double>(remaining) /
                                                                            static_cast<double>(clock.Frequency()));
        wake.wait_for(lock, slice);
    }
    return true;
}

// A Sleep that ends at once when `stopped()` holds: false when stopped (before or during the pause), true once
// the milliseconds have passed. On a host clock it waits on `wake` under `lock`; a manual clock advances itself
// on Sleep instead of blocking, so there the pause is the clock's own Sleep, taken without the lock.
template <class Stopped>
bool PauseOnClock(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, DWORD milliseconds,
                  Stopped stopped) {
    if (stopped()) return false;
    if (milliseconds == 0) return true;
    Clock& clock = CurrentClock();
    if (clock.IsManual()) {
        lock.unlock();
        clock.Sleep(milliseconds);
        lock.lock();
        return !stopped();
    }
    return !WaitOnClock(wake, lock, milliseconds, stopped);
}

}  // namespace platform
