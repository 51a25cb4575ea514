/*
 * Drives ElapsedTimer with a FakeClock whose ticks move only when a test advances them, so
 * readings in seconds can be predicted exactly. The clock is constructed before the timer in each
 * test. The tests tell apart the total running time, the time since the previous elapsed reading
 * and the absolute clock time, across stops, restarts and resets.
 */
#include "kit/FakeClock.h"
#include "ondrel/ElapsedTimer.h"

#include <gtest/gtest.h>

namespace {

using ondrel::ElapsedTimer;
using testkit::FakeClock;

constexpr std::int64_t kSecond = FakeClock::kDefaultFrequency;

TEST(ElapsedTimer, StartsStoppedAndRunsOnceStarted) {
    FakeClock clock(kSecond, 10 * kSecond);
    ElapsedTimer timer;
    EXPECT_TRUE(timer.IsStopped());
    timer.Start();
    EXPECT_FALSE(timer.IsStopped());
    clock.Advance(kSecond / 2);
    EXPECT_FLOAT_EQ(timer.GetTime(), 0.5f);
    // Absolute time includes the clock's starting value, 10 s + 0.5 s, while GetTime counts from
    // Start.
    EXPECT_FLOAT_EQ(timer.GetAbsoluteTime(), 10.5f);
}

TEST(ElapsedTimer, ElapsedTimeCountsFromThePreviousReading) {
    FakeClock clock;
    ElapsedTimer timer;
    timer.Start();
    clock.Advance(2184);  // one frame at 30 per second
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 2184.0f / 65536.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.0f);
    clock.Advance(3 * kSecond);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 3.0f);
    EXPECT_FLOAT_EQ(timer.GetTime(), 3.0f + 2184.0f / 65536.0f);
}

TEST(ElapsedTimer, StoppedTimeIsNotCounted) {
    FakeClock clock;
    ElapsedTimer timer;
    timer.Start();
    clock.Advance(kSecond);
    timer.Stop();
    EXPECT_TRUE(timer.IsStopped());
    clock.Advance(5 * kSecond);
    EXPECT_FLOAT_EQ(timer.GetTime(), 1.0f);  // frozen while stopped
    // The second that ran before Stop was not read as elapsed time, yet the reading is 0: the
    // interval begins anew at the stop.
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.0f);
    timer.Stop();  // already stopped: nothing changes
    timer.Start();
    clock.Advance(kSecond);
    EXPECT_FLOAT_EQ(timer.GetTime(), 2.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 1.0f);
}

TEST(ElapsedTimer, ResetRestartsTheTimeBase) {
    FakeClock clock;
    ElapsedTimer timer;
    timer.Start();
    clock.Advance(4 * kSecond);
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.0f);
    clock.Advance(kSecond / 4);
    EXPECT_FLOAT_EQ(timer.GetTime(), 0.25f);
    EXPECT_FALSE(timer.IsStopped());
}

TEST(ElapsedTimer, AdvanceMovesAStoppedTimerOnByATenth) {
    FakeClock clock(1000, 0);
    ElapsedTimer timer;
    timer.Start();
    clock.Advance(2000);
    timer.Stop();
    timer.Advance();
    timer.Advance();
    // At 1000 ticks per second the timer stopped at 2.0 s, and two steps of 0.1 s make 2.2 s.
    EXPECT_FLOAT_EQ(timer.GetTime(), 2.2f);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.2f);
    clock.Advance(7000);
    EXPECT_FLOAT_EQ(timer.GetTime(), 2.2f);
}

}  // namespace
