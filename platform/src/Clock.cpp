/*
 * Routes counter, tick and sleep calls through one replaceable clock. An atomic pointer holds the
 * installed clock; while it is null, calls fall back to a monotonic clock made on first use.
 * Installing a clock also wakes the window queues.
 */
#include "platform/Clock.h"

#include "window/WindowSystem.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <time.h>

namespace platform {
namespace {

// CLOCK_MONOTONIC in nanoseconds: never jumps with the wall clock.
class MonotonicClock final : public Clock {
public:
    std::int64_t Counter() const override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
    }
    std::int64_t Frequency() const override { return kNanosecondsPerSecond; }
    void Sleep(DWORD milliseconds) override {
        if (milliseconds == 0) {
            // A zero sleep only gives up the rest of the time slice.
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
    }
    bool IsManual() const override { return false; }

private:
    static constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
};

std::atomic<Clock*> g_installed{nullptr};

Clock& RealClock() {
    // Never destroyed: timers and loops may still read the clock during exit-time destruction.
    static Clock* const clock = new MonotonicClock;
    return *clock;
}

}  // namespace

Clock* InstallClock(Clock* clock) {
    // Hands back the clock installed before, or null if the real one was in use, so passing the
    // result in again restores it. Neither clock is deleted here, so the caller keeps ownership.
    Clock* previous = g_installed.exchange(clock, std::memory_order_acq_rel);
    NotifyClockAdvanced();
    return previous;
}

Clock& CurrentClock() {
    Clock* installed = g_installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : RealClock();
}

void NotifyClockAdvanced() { window::WakeAllQueues(); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    count->QuadPart = CurrentClock().Counter();
    return 1;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = CurrentClock().Frequency();
    return 1;
}

DWORD GetTickCount() {
    const Clock& clock = CurrentClock();
    const std::int64_t counter = clock.Counter();
    const std::int64_t frequency = clock.Frequency();
    // Split so that counter * 1000 cannot overflow on a long-running counter.
    const std::uint64_t milliseconds = static_cast<std::uint64_t>(counter / frequency) * 1000u +
                                       static_cast<std::uint64_t>((counter % frequency) * 1000 / frequency);
    // The cast keeps the low 32 bits: the count wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<DWORD>(milliseconds);
}

void Sleep(DWORD milliseconds) { CurrentClock().Sleep(milliseconds); }

std::int64_t MillisecondsToTicks(DWORD milliseconds) {
    const std::int64_t frequency = CurrentClock().Frequency();
    const std::int64_t whole = static_cast<std::int64_t>(milliseconds / 1000) * frequency;
    const std::int64_t part = static_cast<std::int64_t>(milliseconds % 1000) * frequency;
    // Rounds up so that a wait is not cut short: at 32768 ticks a second, 1 ms gives (32768 + 999)
    // / 1000 = 33 ticks, where plain division would give 32.
    return whole + (part + 999) / 1000;
}

}  // namespace platform
