#pragma once
// A manual clock installed process-wide while it lives: time moves only when a test advances it, or when
// someone calls Sleep (which advances it instead of blocking). Waiting GetMessage calls and timers see every
// advance at once.

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>

namespace testkit {

class FakeClock final : public platform::Clock {
public:
    // 65536 ticks per second makes one 30-per-second frame exactly 2184 ticks.
    static constexpr std::int64_t kDefaultFrequency = 65536;

    explicit FakeClock(std::int64_t frequency = kDefaultFrequency, std::int64_t start = 0);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::int64_t Counter() const override;
    std::int64_t Frequency() const override;
    // Advances the clock by the milliseconds (rounded up to whole ticks) and counts the call.
    void Sleep(platform::DWORD milliseconds) override;
    bool IsManual() const override;

    void Advance(std::int64_t ticks);
    void AdvanceMilliseconds(platform::DWORD milliseconds);

    // Sleep calls so far and the milliseconds they asked for.
    int sleepCalls() const;
    std::int64_t sleptMilliseconds() const;

private:
    const std::int64_t frequency_;
    std::atomic<std::int64_t> counter_;
    std::atomic<int> sleepCalls_{0};
    std::atomic<std::int64_t> sleptMilliseconds_{0};
    platform::Clock* previous_;
};

}  // namespace testkit
