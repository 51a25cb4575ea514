// Parvel::Services::Time with the zone, the clock and the locales fixed: the unset time, the locale's clock,
// the text forms, the day tests and the minutes between two times; and the digit function.

#include "NumberUtilities.h"
#include "Time.h"
#include "TimeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Parvel::Services::DateFormatOptions;
using Parvel::Services::NumberUtilities;
using Parvel::Services::Time;
using Parvel::Services::TimeFormatOptions;
using namespace platform;
using timetest::At;

// Copies by stored length into a standard string, so results compare directly with u"" literals.
std::u16string Text(const Bstrlib::BString& text) { return std::u16string(text.data(), static_cast<std::size_t>(text.length())); }

class TimeTest : public timetest::TimeFixture {};

// A time with no date, hour or minute counts as unset, and its year, text, file time and UTC
// conversion all come out empty or zero.
TEST_F(TimeTest, TheUnsetTime) {
    const Time unset;
    EXPECT_FALSE(unset.IsSet());
    EXPECT_EQ(unset.GetYear(), 0);
    EXPECT_EQ(Text(unset.FormatDate(DateFormatOptions::Default)), u"");
    EXPECT_EQ(unset.GetFileTimeInt64(), 0);
    EXPECT_FALSE(unset.LocalToUtc().IsSet());
    // Zero units is also the valid moment 1601-01-01 00:00, yet a Time made from it is unset.
    EXPECT_FALSE(Time::FromFileTime(FILETIME{0, 0}).IsSet());
    // Seconds alone do not make a time set.
    EXPECT_FALSE(Time(SYSTEMTIME{0, 0, 3, 0, 0, 0, 59, 999}).IsSet());
    // Here only the minute is 1 and the date fields are all zero, which is enough to count as set.
    EXPECT_TRUE(Time(At(0, 0, 0, 0, 1)).IsSet());
}

// On the twelve-hour clock hour 0 shows as 12 AM and hour 23 as 23 - 12 = 11 PM. On the
// twenty-four-hour clock the hour stays as it is and both markers are false, so IsAM being false
// does not imply PM.
TEST_F(TimeTest, HoursAndMarkersOnBothClocks) {
    struct Case {
        LCID locale;
        int hour;
        int minute;
        int shownHour;
        bool am;
        bool pm;
        const char16_t* text;
    };
    const Case cases[] = {
        {kLocaleEnglishUnitedStates, 0, 30, 12, true, false, u"12:30 AM"},
        {kLocaleEnglishUnitedStates, 12, 10, 12, false, true, u"12:10 PM"},
        {kLocaleEnglishUnitedStates, 23, 5, 11, false, true, u"11:05 PM"},
        {kLocaleEnglishUnitedKingdom, 0, 30, 0, false, false, u"00:30"},
        {kLocaleEnglishUnitedKingdom, 12, 10, 12, false, false, u"12:10"},
    };
    for (const Case& c : cases) {
        UseLocales(c.locale);
        const Time time(At(2024, 5, 6, c.hour, c.minute, 42));
        EXPECT_EQ(time.GetHour(), c.shownHour) << c.hour;
        EXPECT_EQ(time.GetIsAM(), c.am) << c.hour;
        EXPECT_EQ(time.GetIsPM(), c.pm) << c.hour;
        EXPECT_EQ(Time::IsTwentyFourHourClock(), c.locale == kLocaleEnglishUnitedKingdom);
        EXPECT_EQ(Text(time.FormatTime(TimeFormatOptions::Default)), c.text);
    }
}

// Only the second default locale is unknown. The first stays United States English, whose clock
// would show hour 0 as 12, so the 0 expected here proves that the second one decides.
TEST_F(TimeTest, AnUnknownSystemLocaleCountsAsTwentyFourHours) {
    locale_simulation::SetDefaultLocales(kLocaleEnglishUnitedStates, 9999);
    EXPECT_TRUE(Time::IsTwentyFourHourClock());
    EXPECT_EQ(Time(At(2024, 5, 6, 0, 30)).GetHour(), 0);
}

// Covers the option values and the custom patterns. In a pattern, quoted text is literal and a
// doubled quote inside it gives one apostrophe. The day name has to be worked out from the date:
// the last check stores day of week 5, a Friday, for 9 March 2024 and still expects Saturday.
TEST_F(TimeTest, TextForms) {
    const Time time(At(2024, 3, 9, 14, 7, 30));  // a Saturday
    struct Case {
        LCID locale;
        std::u16string text;
        std::u16string expected;
    };
    UseLocales(kLocaleEnglishUnitedStates);
    // The texts are formed while this array is built, so the locale has to be set before it; the
    // loop below only compares strings.
    const Case cases[] = {
        {kLocaleEnglishUnitedStates, Text(time.FormatTime(TimeFormatOptions::ExcludeTimeMarker)), u"2:07"},
        {kLocaleEnglishUnitedStates, Text(time.FormatTime(7)), u"2:07 PM"},
        {kLocaleEnglishUnitedStates, Text(time.FormatTime(Bstrlib::BString(u"hh:mm:ss tt"))), u"02:07:30 PM"},
        {kLocaleEnglishUnitedStates, Text(time.FormatTime(Bstrlib::BString(u"H'h'mm 'o''clock'"))),
         u"14h07 o'clock"},
        {kLocaleEnglishUnitedStates, Text(time.FormatDate(DateFormatOptions::Default)), u"3/9/2024"},
        {kLocaleEnglishUnitedStates, Text(time.FormatDate(DateFormatOptions::UseShortDate)), u"3/9/2024"},
        {kLocaleEnglishUnitedStates, Text(time.FormatDate(DateFormatOptions::UseLongDate)),
         u"Saturday, March 09, 2024"},
        {kLocaleEnglishUnitedStates, Text(time.FormatDate(DateFormatOptions::UseDayOfWeek)), u"Saturday"},
        {kLocaleEnglishUnitedStates, Text(time.FormatDate(DateFormatOptions::UseYearMonth)), u"March, 2024"},
        {kLocaleEnglishUnitedStates, Text(time.FormatDate(Bstrlib::BString(u"ddd d MMM yy"))), u"Sat 9 Mar 24"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
    // The same Time object now formats differently, so the locale is read at each format call and
    // not kept from construction.
    UseLocales(kLocaleEnglishUnitedKingdom);
    EXPECT_EQ(Text(time.FormatTime(TimeFormatOptions::Default)), u"14:07");
    EXPECT_EQ(Text(time.FormatDate(DateFormatOptions::Default)), u"09/03/2024");
    EXPECT_EQ(Text(time.FormatDate(DateFormatOptions::UseLongDate)), u"09 March 2024");
    // The day name whatever the time of day, the seconds or the stored day of week.
    EXPECT_EQ(Text(Time(SYSTEMTIME{2024, 3, 5, 9, 23, 59, 59, 999}).FormatDate(DateFormatOptions::UseDayOfWeek)),
              u"Saturday");
}

// The first time must fall on the day reached by adding the years, months and days to the second.
// A start on the last day of its month lands on the last day of the target month: 31 January 2024
// plus one month is 29 February, so 28 February does not match. 29 February 2024 plus a year and a
// month is 31 March 2025, not the 29th. The time of day is ignored, and an unset time never
// matches.
TEST_F(TimeTest, SameDayAfterWholeMonthsKeepsTheEndOfTheMonth) {
    struct Case {
        SYSTEMTIME a;
        SYSTEMTIME b;
        int years;
        int months;
        int days;
        bool same;
    };
    const Case cases[] = {
        {At(2023, 2, 28), At(2023, 1, 31), 0, 1, 0, true},   // common year
        {At(2024, 2, 29), At(2024, 1, 31), 0, 1, 0, true},   // leap year
        {At(2024, 2, 28), At(2024, 1, 31), 0, 1, 0, false},
        {At(2025, 2, 28), At(2024, 2, 29), 1, 0, 0, true},
        {At(2024, 3, 1), At(2024, 2, 29), 0, 0, 1, true},
        {At(2025, 3, 31), At(2024, 2, 29), 1, 1, 0, true},
        {At(2024, 5, 6, 23, 59), At(2024, 5, 6, 0, 1), 0, 0, 0, true},
        {At(0, 0, 0, 0, 0), At(2024, 5, 6), 0, 0, 0, false},
        {At(2024, 2, 30, 10), At(2024, 2, 29), 0, 0, 1, false},  // no valid date: false
        {At(2024, 5, 6), At(9999, 12, 31), 0, 0, 1, false},      // leaves the calendar: false
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Time::IsSameDayOffset(Time(c.a), Time(c.b), c.years, c.months, c.days), c.same)
            << c.a.wYear << "-" << c.a.wMonth << "-" << c.a.wDay;
    }
}

// The stored times are local, so they are compared with the local date. Going by the UTC date, 10
// March would wrongly count as today and 9 March as yesterday.
TEST_F(TimeTest, DayTestsAgainstNow) {
    SetZone("EST5");
    SetUtcNow(At(2024, 3, 10, 3, 0));  // 22:00 on Saturday 9 March, local
    EXPECT_TRUE(Time(At(2024, 3, 9, 1, 0)).IsToday());
    EXPECT_FALSE(Time(At(2024, 3, 10, 1, 0)).IsToday());
    EXPECT_TRUE(Time(At(2024, 3, 8, 23, 0)).IsYesterday());
    EXPECT_FALSE(Time().IsToday());
    EXPECT_FALSE(Time().IsYesterday());
    EXPECT_FALSE(Time(At(2024, 2, 30, 1, 0)).IsToday());

    struct Week {
        SYSTEMTIME time;
        bool within;
    };
    // The window is today and the six days before it: with today on the 9th, the 3rd is in and the
    // 2nd is out. Whole days count, so 23:00 today is within although it is still an hour ahead of
    // now. Tomorrow, an impossible date and the unset time are not.
    const Week week[] = {{At(2024, 3, 9, 23, 0), true},  {At(2024, 3, 3), true},  {At(2024, 3, 2), false},
                         {At(2024, 3, 10), false},       {At(2024, 2, 31), false}, {At(0, 0, 0), false}};
    for (const Week& w : week) {
        EXPECT_EQ(Time(w.time).IsWithinLastWeek(), w.within) << w.time.wMonth << "-" << w.time.wDay;
    }
}

// The window starts at now, included, and ends 48 hours later, excluded.
TEST_F(TimeTest, TheTwentyFourHourWindowReachesTwoDaysAhead) {
    // The fixture's zone is UTC0, so this UTC clock reads the same as the local times in the
    // table.
    SetUtcNow(At(2024, 3, 10, 12, 0, 0));
    struct Case {
        SYSTEMTIME time;
        bool within;
    };
    const Case cases[] = {
        {At(2024, 3, 10, 11, 59, 59), false},  // one second before now
        {At(2024, 3, 10, 12, 0, 0), true},
        {At(2024, 3, 12, 11, 0, 0), true},  // 47 hours ahead
        {At(2024, 3, 12, 12, 0, 0), false},  // 48 hours ahead
        {At(0, 0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Time(c.time).IsWithinTwentyFourHours(), c.within) << c.time.wDay << " " << c.time.wHour;
    }
}

// The result is the second time minus the first, with the fraction dropped. Thirty seconds back
// gives 0, and 61 seconds back gives -1 where rounding down would give -2. A day and a minute
// ahead is 24 * 60 + 1 = 1441.
TEST_F(TimeTest, MinutesBetweenCutTowardZero) {
    const Time ten(At(2024, 3, 10, 10, 0, 0));
    EXPECT_EQ(Time::GetMinutesBetweenTheseTwoTimes(ten, Time(At(2024, 3, 10, 9, 59, 30))), 0);
    EXPECT_EQ(Time::GetMinutesBetweenTheseTwoTimes(ten, Time(At(2024, 3, 10, 9, 58, 59))), -1);
    EXPECT_EQ(Time::GetMinutesBetweenTheseTwoTimes(ten, Time(At(2024, 3, 11, 10, 1, 0))), 1441);
    // The unset time counts as 1601-01-01 00:00: the low 32 bits of the minutes since then.
    const std::int64_t sinceOrigin = ten.GetFileTimeInt64() / 600000000;
    // A minute is 600000000 units of 100 ns. For 2024 the quotient is about 222 million, so it
    // still fits the 32-bit result.
    EXPECT_EQ(Time::GetMinutesBetweenTheseTwoTimes(Time(), ten),
              static_cast<std::int32_t>(static_cast<std::uint32_t>(sinceOrigin)));
}

// In a POSIX rule the sign is reversed: CET-1 is one hour ahead of UTC, and summer time adds
// another. So 9:15 on 1 July is 7:15 UTC. The conversion also fills in the day of week, 1 for
// Monday, which At leaves at 0. An impossible date converts to the unset time.
TEST_F(TimeTest, LocalAndUtcConversions) {
    SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    const Time local(At(2024, 7, 1, 9, 15));
    const Time utc = local.LocalToUtc();
    EXPECT_EQ(utc.GetSystemTime().wHour, 7);
    EXPECT_EQ(utc.GetSystemTime().wDayOfWeek, 1);
    EXPECT_EQ(utc.UtcToLocal().GetSystemTime().wHour, 9);
    EXPECT_FALSE(Time(At(2024, 2, 30, 9)).LocalToUtc().IsSet());
}

// Positions count from 1 at the rightmost digit: position 3 of 1234 drops 34 and leaves 2. The
// digit keeps the number's sign, positions below 1 act as 1, and positions past the last digit
// give 0.
TEST(NumberUtilitiesTest, Digits) {
    struct Case {
        std::int64_t n;
        std::int16_t position;
        std::int64_t digit;
    };
    // INT64_MIN has no positive counterpart in 64 bits, so its digit must be found without
    // negating it first. Position 32767 must give 0 although no 64-bit power of ten reaches that
    // far.
    const Case cases[] = {
        {1234, 1, 4},       {1234, 3, 2},       {1234, 5, 0},   {-57, 1, -7},  {-57, 2, -5},
        {7, 0, 7},          {7, -3, 7},         {9876543210, 10, 9},           {9876543210, 11, 0},
        {INT64_MAX, 19, 9}, {INT64_MAX, 20, 0}, {INT64_MIN, 19, -9},          {5, 32767, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberUtilities::GetDigit(c.n, c.position), c.digit) << c.n << " at " << c.position;
    }
}

}  // namespace
