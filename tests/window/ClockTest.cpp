// The clock: counter, frequency, tick count and Sleep, real and fake.

#include "kit/FakeClock.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace windowtest {
namespace {

using namespace platform;

TEST(Clock, TheRealClockIsMonotonicNanoseconds) {
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    // A frequency of 1000000000 makes one tick one nanosecond.
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    LARGE_INTEGER before{};
    LARGE_INTEGER after{};
    QueryPerformanceCounter(&before);
    QueryPerformanceCounter(&after);
    // Two reads in a row may give the same value, so equality is allowed.
    EXPECT_GE(after.QuadPart, before.QuadPart);
    EXPECT_FALSE(CurrentClock().IsManual());
}

TEST(Clock, TheFakeClockIsInForceWhileItLives) {
    Clock* real = &CurrentClock();
    {
        // The arguments are the frequency and the starting counter. Advance takes ticks, not
        // milliseconds, so 1000 + 2184 reads as 3184.
        testkit::FakeClock clock(65536, 1000);
        EXPECT_EQ(&CurrentClock(), &clock);
        LARGE_INTEGER value{};
        QueryPerformanceFrequency(&value);
        EXPECT_EQ(value.QuadPart, 65536);
        QueryPerformanceCounter(&value);
        EXPECT_EQ(value.QuadPart, 1000);
        clock.Advance(2184);
        QueryPerformanceCounter(&value);
        EXPECT_EQ(value.QuadPart, 3184);
        {
            // Each fake clock puts back the one it replaced, so they must end in the reverse order
            // of their making, as these scopes ensure.
            testkit::FakeClock inner(1000);
            EXPECT_EQ(&CurrentClock(), &inner);
        }
        EXPECT_EQ(&CurrentClock(), &clock) << "clocks nest";
    }
    EXPECT_EQ(&CurrentClock(), real);
}

// The tick count is the counter in milliseconds, rounded down: 2184 * 1000 / 65536 is 33.3 and
// gives 33, and 65535 ticks give 999. In the last case 5000000000 ms wraps to 705032704.
TEST(Clock, TickCountFollowsTheCounter) {
    const struct {
        std::int64_t frequency;
        std::int64_t counter;
        DWORD expected;
    } cases[] = {
        {65536, 0, 0},
        {65536, 2184, 33},  // one frame at 30 per second
        {65536, 65536, 1000},
        {65536, 65535, 999},
        {1000000000, 1500000000, 1500},
        // A counter far beyond 2^32 ms wraps the tick count as the platform's does, without overflowing.
        {1000000000, INT64_C(5000000000000000), static_cast<DWORD>(UINT64_C(5000000000) % (UINT64_C(1) << 32))},
    };
    for (const auto& c : cases) {
        testkit::FakeClock clock(c.frequency, c.counter);
        EXPECT_EQ(GetTickCount(), c.expected) << c.frequency << " " << c.counter;
    }
}

// Rounding up keeps a wait from ending early: 1 ms is 65.536 ticks and becomes 66, since after 65
// the tick count would still be 0. Whole results such as 1000 ms stay exact.
TEST(Clock, MillisecondsBecomeWholeTicksRoundedUp) {
    const struct {
        std::int64_t frequency;
        DWORD milliseconds;
        std::int64_t ticks;
    } cases[] = {
        {65536, 0, 0},       {65536, 1, 66},      {65536, 33, 2163},          {65536, 1000, 65536},
        {65536, 1500, 98304}, {1000, 7, 7},        {1000000000, 0xFFFFFFFF, INT64_C(4294967295000000)},
    };
    for (const auto& c : cases) {
        testkit::FakeClock clock(c.frequency);
        EXPECT_EQ(MillisecondsToTicks(c.milliseconds), c.ticks) << c.frequency << " " << c.milliseconds;
    }
}

TEST(Clock, SleepAdvancesTheFakeClock) {
    testkit::FakeClock clock;
    Sleep(1);
    Sleep(1);
    Sleep(30);
    // Each sleep is rounded up by itself, 30 ms being 1966.08 ticks, so the sum is 2099 where a
    // single sleep of 32 ms would take 2098. The slept milliseconds count what was asked for,
    // without the rounding.
    EXPECT_EQ(clock.Counter(), 66 + 66 + 1967);
    EXPECT_EQ(clock.sleepCalls(), 3);
    EXPECT_EQ(clock.sleptMilliseconds(), 32);
}

}  // namespace
}  // namespace windowtest
