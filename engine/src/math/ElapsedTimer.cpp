/*
 * Measures seconds with the performance counter and can be paused. While m_StoppedAt is not 0,
 * Now() returns it in place of the counter, which freezes the readings.
 */
#include "ondrel/ElapsedTimer.h"

#include "platform/Clock.h"

namespace ondrel {

namespace {

std::int64_t Counter() {
    platform::LARGE_INTEGER count{};
    platform::QueryPerformanceCounter(&count);
    return count.QuadPart;
}

}  // namespace

ElapsedTimer::ElapsedTimer() {
    platform::LARGE_INTEGER frequency{};
    platform::QueryPerformanceFrequency(&frequency);
    m_Frequency = frequency.QuadPart;
}

void ElapsedTimer::Start() {
    const std::int64_t counter = Counter();
    if (m_bStopped) {
        // Moves the base by the length of the pause, so GetTime leaves it out. Base 100, stopped
        // at 500 and started at 800 gives base 400; at 900 the time is 500 ticks.
        m_Base += counter - m_StoppedAt;
    }
    m_StoppedAt = 0;
    m_bStopped = false;
    m_LastReading = counter;
}

void ElapsedTimer::Stop() {
    if (m_bStopped) {
        return;
    }
    m_StoppedAt = m_LastReading = Now();
    m_bStopped = true;
}

void ElapsedTimer::Reset() {
    m_Base = m_LastReading = Now();
    m_StoppedAt = 0;
    m_bStopped = false;
}

// Each call moves the mark, so the result is the time since the previous reading.
float ElapsedTimer::GetElapsedTime() {
    const std::int64_t now = Now();
    const float seconds = Seconds(now - m_LastReading);
    m_LastReading = now;
    return seconds;
}

float ElapsedTimer::GetTime() const { return Seconds(Now() - m_Base); }

float ElapsedTimer::GetAbsoluteTime() const { return Seconds(Now()); }

void ElapsedTimer::Advance() { m_StoppedAt += m_Frequency / 10; }

std::int64_t ElapsedTimer::Now() const { return m_StoppedAt != 0 ? m_StoppedAt : Counter(); }

float ElapsedTimer::Seconds(std::int64_t ticks) const {
    return static_cast<float>(ticks) / static_cast<float>(m_Frequency);
}

}  // namespace ondrel
