#pragma once
// ElapsedTimer: a stopwatch on the process clock's high-resolution counter, for the frame loop and scripts.
// While stopped it reads the counter value at which it stopped, so paused time is not counted.
// Readings are in seconds, computed in float from the 64-bit counts.

#include "ondrel/Export.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API ElapsedTimer {
public:
    // Stopped, with the counter frequency of the clock in force.
    ElapsedTimer();

    // Runs the timer; time spent stopped since the last Stop is left out of GetTime.
    void Start();
    void Stop();
    // Restarts the time base at now and runs.
    void Reset();
    // Seconds since the previous reading (or Start); the next reading counts from now.
    float GetElapsedTime();
    // Seconds since the start, pauses excluded.
    float GetTime() const;
    // Seconds since the counter's origin.
    float GetAbsoluteTime() const;
    // Moves the stopped-at reading on by a tenth of a second; a running timer then reads as frozen at
    // that value until the next Start or Reset.
    void Advance();
    bool IsStopped() const { return m_bStopped; }

private:
    // The stopped-at counter when set, else the current counter.
    std::int64_t Now() const;
    float Seconds(std::int64_t ticks) const;

    bool m_bStopped = true;
    std::int64_t m_Frequency = 1;
    std::int64_t m_StoppedAt = 0;
    std::int64_t m_LastReading = 0;
    std::int64_t m_Base = 0;
};

}  // namespace ondrel
