#pragma once
// The one clock of the process: performance counter, tick count and Sleep all read it, and window timers
// fire from it. The real clock runs on CLOCK_MONOTONIC; tests install a manual clock so that frame loops and
// timers run deterministically.

#include "platform/Types.h"

#include <cstdint>

namespace platform {

struct LARGE_INTEGER {
    std::int64_t QuadPart;
};

// Source of time. Implementations must be thread-safe.
class Clock {
public:
    virtual ~Clock() = default;
    // Counter ticks since an arbitrary origin; never decreases.
    virtual std::int64_t Counter() const = 0;
    // Counter ticks per second; positive and constant while the clock is installed.
    virtual std::int64_t Frequency() const = 0;
    // Blocks the calling thread (a manual clock advances itself instead).
    virtual void Sleep(DWORD milliseconds) = 0;
    // True when time only moves when the clock is told to: waiters then wait for NotifyClockAdvanced()
    // instead of a host-time deadline.
    virtual bool IsManual() const = 0;
};

// Installs the process-wide clock (not owned; it must outlive its installation). nullptr restores the real
// clock. Returns the previously installed clock (nullptr for the real one). Running timers keep their due
// times in the old clock's ticks, so install a clock before timers start.
Clock* InstallClock(Clock* clock);

// The clock in force.
Clock& CurrentClock();

// Tells every thread waiting for a clock deadline (timers, timed message waits) that a manual clock moved.
void NotifyClockAdvanced();

// Counter and frequency of the clock in force; both always succeed (return 1).
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Milliseconds of the clock in force, wrapping at 2^32.
DWORD GetTickCount();

// Sleeps on the clock in force.
void Sleep(DWORD milliseconds);

// Counter ticks in the given milliseconds at the current frequency, rounded up (a wait never ends early).
std::int64_t MillisecondsToTicks(DWORD milliseconds);

}  // namespace platform
