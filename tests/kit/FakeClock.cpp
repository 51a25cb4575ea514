/*
 * A clock whose counter moves only through Advance, which Sleep also reaches, so no call here
 * blocks.
 */
#include "kit/FakeClock.h"

namespace testkit {

FakeClock::FakeClock(std::int64_t frequency, std::int64_t start)
    : frequency_(frequency), counter_(start), previous_(platform::InstallClock(this)) {}

// Puts back the clock found at construction, so nested fakes must end in reverse order.
FakeClock::~FakeClock() { platform::InstallClock(previous_); }

std::int64_t FakeClock::Counter() const { return counter_.load(); }

std::int64_t FakeClock::Frequency() const { return frequency_; }

void FakeClock::Sleep(platform::DWORD milliseconds) {
    ++sleepCalls_;
    sleptMilliseconds_ += milliseconds;
    AdvanceMilliseconds(milliseconds);
}

bool FakeClock::IsManual() const { return true; }

void FakeClock::Advance(std::int64_t ticks) {
    counter_ += ticks;
    platform::NotifyClockAdvanced();
}

void FakeClock::AdvanceMilliseconds(platform::DWORD milliseconds) {
    const std::int64_t ms = milliseconds;
    // Adding 999 rounds up: at 65536 ticks per second, 1 ms gives 66 ticks, and 0 ms still gives
    // 0.
    Advance((ms * frequency_ + 999) / 1000);
}

int FakeClock::sleepCalls() const { return sleepCalls_.load(); }

std::int64_t FakeClock::sleptMilliseconds() const { return sleptMilliseconds_.load(); }

}  // namespace testkit
