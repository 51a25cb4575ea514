// The wall clock: FILETIME arithmetic, local time through the time zone, the fixed clock of the tests and
// SetSystemTime kept away from the host.

#include "TimeFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using timetest::At;
using timetest::FileTimeOf;

// Starts each test in zone UTC0; the tests about local time set their own rule first.
class WallClockTest : public timetest::TimeFixture {};

// A FILETIME counts units of 100 ns from 1601-01-01. The 1970 row is 134774 days * 86400 s *
// 10000000 units.
TEST_F(WallClockTest, FileTimesOfKnownMoments) {
    struct Case {
        SYSTEMTIME time;
        std::uint64_t units;
    };
    const Case cases[] = {
        {At(1601, 1, 1), 0},
        {At(1970, 1, 1), 116444736000000000ull},
        {At(2000, 2, 29, 12, 30, 15), 125963010150000000ull},
        {At(9999, 12, 31, 23, 59, 59), 2650467743990000000ull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileTimeToUInt64(FileTimeOf(c.time)), c.units) << c.time.wYear;
        SYSTEMTIME back{};
        const FILETIME file = UInt64ToFileTime(c.units);
        ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
        // Fields are compared one by one because the day of week differs: At leaves it 0, while
        // the conversion back fills it in.
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
    }
}

// Days count from Sunday as 0, so Monday is 1. The second date lies in the first week of the
// FILETIME range.
TEST_F(WallClockTest, DayOfWeekComesFromTheDate) {
    SYSTEMTIME back{};
    const FILETIME monday = FileTimeOf(At(2024, 1, 1));
    ASSERT_TRUE(FileTimeToSystemTime(&monday, &back));
    EXPECT_EQ(back.wDayOfWeek, 1);
    const FILETIME sunday = FileTimeOf(At(1601, 1, 7));
    ASSERT_TRUE(FileTimeToSystemTime(&sunday, &back));
    EXPECT_EQ(back.wDayOfWeek, 0);
}

TEST_F(WallClockTest, InvalidDatesAndTimesAreRefused) {
    // Each of these but the last breaks a single rule: no leap day in 2023, month 13, 31 April, a
    // year before 1601, day 0, a year past 30827, hour 24 and minute 60. The last is all zero.
    const SYSTEMTIME refused[] = {At(2023, 2, 29), At(2024, 13, 1), At(2024, 4, 31), At(1600, 12, 31),
                                  At(2024, 1, 0),  At(30828, 1, 1), At(2024, 1, 1, 24), At(2024, 1, 1, 0, 60), At(0, 0, 0)};
    for (const SYSTEMTIME& time : refused) {
        FILETIME file{123, 456};
        EXPECT_FALSE(SystemTimeToFileTime(&time, &file)) << time.wYear << "-" << time.wMonth << "-" << time.wDay;
    }
    // The top bit is set, which puts the value beyond the signed 64-bit range that the conversion
    // accepts.
    const FILETIME tooLarge = UInt64ToFileTime(0x8000000000000000ull);
    SYSTEMTIME out{};
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &out));
}

// The offset is one hour in January and two in July, and the last row crosses into a new year. The
// moments lie far from the clock changes, where a local hour is skipped or repeated, so converting
// back gives exactly the same UTC time.
TEST_F(WallClockTest, LocalTimeFollowsTheZoneAndItsSummerTime) {
    SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        SYSTEMTIME utc;
        SYSTEMTIME local;
    };
    const Case cases[] = {
        {At(2024, 1, 15, 10, 0), At(2024, 1, 15, 11, 0)},
        {At(2024, 7, 15, 10, 0), At(2024, 7, 15, 12, 0)},
        {At(2024, 12, 31, 23, 30), At(2025, 1, 1, 0, 30)},
    };
    for (const Case& c : cases) {
        FILETIME local{};
        const FILETIME utc = FileTimeOf(c.utc);
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_EQ(FileTimeToUInt64(local), FileTimeToUInt64(FileTimeOf(c.local)));
        FILETIME back{};
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        EXPECT_EQ(FileTimeToUInt64(back), FileTimeToUInt64(utc));
    }
}

// EST5 is five hours behind UTC, so 15:20:05 reads as 10:20:05 local; 4 March 2024 is a Monday.
TEST_F(WallClockTest, TheFixedClockIsBothLocalAndUtcNow) {
    SetZone("EST5");
    SetUtcNow(At(2024, 3, 4, 15, 20, 5));
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    EXPECT_EQ(utc.wHour, 15);
    EXPECT_EQ(local.wHour, 10);
    EXPECT_EQ(local.wMinute, 20);
    EXPECT_EQ(local.wSecond, 5);
    EXPECT_EQ(local.wDayOfWeek, 1);
}

TEST_F(WallClockTest, SetSystemTimeIsRecordedNotApplied) {
    SetUtcNow(At(2024, 3, 4, 15, 0));
    const SYSTEMTIME wanted = At(2030, 6, 1, 8, 0);
    EXPECT_TRUE(SetSystemTime(&wanted));
    const SYSTEMTIME invalid = At(2030, 2, 30);
    EXPECT_FALSE(SetSystemTime(&invalid));

    const auto calls = wall_clock_simulation::SetSystemTimeCalls();
    // Only the valid call is recorded; 30 February is refused and leaves no entry. The fixture
    // clears the record on destruction, so the count does not carry over between tests.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].wYear, 2030);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    EXPECT_EQ(now.wYear, 2024);
}

// The larger value has low half 0 and high half 1, the smaller has low half 5 and high half 0, so
// comparing the low halves first would reverse the order.
TEST_F(WallClockTest, CompareFileTime) {
    const FILETIME early = UInt64ToFileTime(5);
    const FILETIME late = UInt64ToFileTime(0x100000000ull);
    EXPECT_EQ(CompareFileTime(&early, &late), -1);
    EXPECT_EQ(CompareFileTime(&late, &early), 1);
    EXPECT_EQ(CompareFileTime(&late, &late), 0);
}

}  // namespace
