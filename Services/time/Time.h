#pragma once
// Parvel::Services::Time: a calendar time in the platform's SYSTEMTIME layout, local unless converted with
// LocalToUtc. A time is set when any of year, month, day, hour or minute is non-zero; the unset time is all
// zero. Formats itself with the user's locale and answers the day tests that pages use to label dates.
// A plain value: copy it freely between threads.

#include "Bstrlib/BString.h"
#include "platform/WallClock.h"

#include <cstdint>

namespace Parvel::Services {

struct TimeFormatOptions {
    enum Value { Default = 0, ExcludeTimeMarker = 1 };
};

struct DateFormatOptions {
    enum Value { Default = 0, UseShortDate = 1, UseLongDate = 2, UseDayOfWeek = 3, UseYearMonth = 4 };
};

class Time {
public:
    // The unset time.
    Time() = default;
    explicit Time(const platform::SYSTEMTIME& time) : time_(time) {}

    static Time GetLocalNow();
    // A zero FILETIME gives the unset time.
    static Time FromFileTime(const platform::FILETIME& time);

    bool IsSet() const;
    // The unset time and times that are no valid date give the unset time.
    Time LocalToUtc() const;
    Time UtcToLocal() const;
    // This time as FILETIME units; 0 for the unset time and for one that is no valid date and time.
    std::int64_t GetFileTimeInt64() const;

    // Minutes from a to b, cut toward zero (an unset time counts as FILETIME 0); the low 32 bits of the quotient.
    static std::int32_t GetMinutesBetweenTheseTwoTimes(const Time& a, const Time& b);

    // The time of day without seconds, in the user's locale; ExcludeTimeMarker drops AM/PM, any other option
    // formats as Default. Empty when the locale cannot format it.
    Bstrlib::BString FormatTime(int options) const;
    Bstrlib::BString FormatTime(const Bstrlib::BString& picture) const;
    // The short date unless the option asks for the long date, the day name or the year and month.
    Bstrlib::BString FormatDate(int options) const;
    Bstrlib::BString FormatDate(const Bstrlib::BString& picture) const;

    // Whether a's date equals b's date moved by whole years, then months (keeping the day of the month, the
    // last day of a month going to the last day of the target month), then days. False when either time is
    // unset or no valid date (years 1400 to 9999), or when the step leaves that range.
    static bool IsSameDayOffset(const Time& a, const Time& b, int years, int months, int days);
    bool IsToday() const;
    bool IsYesterday() const;
    // Today's date minus this date is 0 to 6 days.
    bool IsWithinLastWeek() const;
    // True from now until less than 48 hours ahead (two whole days); false for every earlier time.
    bool IsWithinTwentyFourHours() const;
    // The system locale's clock; a locale that cannot tell counts as a 24-hour clock.
    static bool IsTwentyFourHourClock();

    std::uint16_t GetYear() const { return time_.wYear; }
    std::uint16_t GetMonth() const { return time_.wMonth; }
    std::uint16_t GetDay() const { return time_.wDay; }
    std::uint16_t GetMinute() const { return time_.wMinute; }
    // The hour on the locale's clock: 12 for hour 0 and 1 to 12 after noon on a 12-hour clock.
    std::uint16_t GetHour() const;
    // Always false on a 24-hour clock.
    bool GetIsAM() const;
    bool GetIsPM() const;

    const platform::SYSTEMTIME& GetSystemTime() const { return time_; }

    // The script type of times, set when the shell's script module first opens; every module pushes times
    // through it.
    static void* s_pvSwigType;

private:
    platform::SYSTEMTIME time_{};
};

}  // namespace Parvel::Services
