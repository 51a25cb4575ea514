/*
 * Wraps a SYSTEMTIME and answers questions about it by three routes. Differences and zone changes
 * go through FILETIME, day comparisons through boost's calendar dates, and texts through the
 * platform's locale formatting. Failures come back as the unset time, 0, false or empty text. The
 * day tests compare with the local clock, so they need a time that is itself local.
 */
#include "Time.h"

#include "platform/LocaleFormat.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <optional>
#include <stdexcept>

namespace Parvel::Services {
namespace {

using boost::gregorian::date;

// The platform's formatting writes at most 128 units.
constexpr int kFormatCapacity = 128;
// FILETIME counts in steps of 100 nanoseconds, 10,000,000 to the second; 60 seconds make
// 600,000,000.
constexpr std::int64_t kUnitsPerMinute = 600000000;
constexpr std::int64_t kUnitsPerDay = 864000000000;

// The calendar date of a time; none for a date that boost's calendar cannot hold.
std::optional<date> ToDate(const Time& time) {
    try {
        // Boost's errors for a bad year, month or day all derive from std::out_of_range, so one
        // catch covers an unset time as well as 30 February.
        return date(time.GetYear(), time.GetMonth(), time.GetDay());
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

// Runs a formatting call on a stack buffer. The call returns the number of units written, or 0 on
// failure, which becomes the empty text.
template <class Format>
Bstrlib::BString Formatted(Format format) {
    char16_t buffer[kFormatCapacity];
    return format(buffer, kFormatCapacity) > 0 ? Bstrlib::BString(buffer) : Bstrlib::BString();
}

Time Converted(const Time& time, platform::BOOL (*convert)(const platform::FILETIME*, platform::FILETIME*)) {
    platform::FILETIME from{};
    platform::FILETIME to{};
    // The order matters: the unset time is turned away first, and each conversion runs only if the
    // one before it filled its input.
    if (!time.IsSet() || !platform::SystemTimeToFileTime(&time.GetSystemTime(), &from) || !convert(&from, &to)) {
        return Time();
    }
    return Time::FromFileTime(to);
}

}  // namespace

void* Time::s_pvSwigType = nullptr;

Time Time::GetLocalNow() {
    platform::SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    return Time(now);
}

Time Time::FromFileTime(const platform::FILETIME& time) {
    platform::SYSTEMTIME converted{};
    if (platform::FileTimeToUInt64(time) == 0 || !platform::FileTimeToSystemTime(&time, &converted)) {
        return Time();
    }
    return Time(converted);
}

bool Time::IsSet() const {
    // Seconds and milliseconds do not count, so a time holding nothing but 30 seconds is still
    // unset.
    return time_.wYear != 0 || time_.wMonth != 0 || time_.wDay != 0 || time_.wHour != 0 || time_.wMinute != 0;
}

Time Time::LocalToUtc() const { return Converted(*this, &platform::LocalFileTimeToFileTime); }

Time Time::UtcToLocal() const { return Converted(*this, &platform::FileTimeToLocalFileTime); }

std::int64_t Time::GetFileTimeInt64() const {
    platform::FILETIME converted{};
    if (!IsSet() || !platform::SystemTimeToFileTime(&time_, &converted)) {
        return 0;
    }
    return static_cast<std::int64_t>(platform::FileTimeToUInt64(converted));
}

std::int32_t Time::GetMinutesBetweenTheseTwoTimes(const Time& a, const Time& b) {
    // 90 seconds apart gives 900,000,000 / 600,000,000 = 1, and -1 with the arguments swapped.
    const std::int64_t minutes = (b.GetFileTimeInt64() - a.GetFileTimeInt64()) / kUnitsPerMinute;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(minutes));
}

Bstrlib::BString Time::FormatTime(int options) const {
    const platform::DWORD flags =
        platform::TIME_NOSECONDS | (options == TimeFormatOptions::ExcludeTimeMarker ? platform::TIME_NOTIMEMARKER : 0);
    return Formatted([&](char16_t* buffer, int capacity) {
        return platform::GetTimeFormat(platform::LOCALE_USER_DEFAULT, flags, &time_, nullptr, buffer, capacity);
    });
}

Bstrlib::BString Time::FormatTime(const Bstrlib::BString& picture) const {
    return Formatted([&](char16_t* buffer, int capacity) {
        return platform::GetTimeFormat(platform::LOCALE_USER_DEFAULT, 0, &time_, picture.data(), buffer, capacity);
    });
}

Bstrlib::BString Time::FormatDate(int options) const {
    if (options == DateFormatOptions::UseDayOfWeek) {
        // No flag asks for the day name alone, so it goes through the picture overload.
        return FormatDate(Bstrlib::BString(u"dddd"));
    }
    // UseShortDate and unknown options end at 0, the locale's short date.
    const platform::DWORD flags = options == DateFormatOptions::UseLongDate    ? platform::DATE_LONGDATE
                                  : options == DateFormatOptions::UseYearMonth ? platform::DATE_YEARMONTH
                                                                               : 0;
    return Formatted([&](char16_t* buffer, int capacity) {
        return platform::GetDateFormat(platform::LOCALE_USER_DEFAULT, flags, &time_, nullptr, buffer, capacity);
    });
}

Bstrlib::BString Time::FormatDate(const Bstrlib::BString& picture) const {
    return Formatted([&](char16_t* buffer, int capacity) {
        return platform::GetDateFormat(platform::LOCALE_USER_DEFAULT, 0, &time_, picture.data(), buffer, capacity);
    });
}

bool Time::IsSameDayOffset(const Time& a, const Time& b, int years, int months, int days) {
    if (!a.IsSet() || !b.IsSet()) {
        return false;
    }
    const std::optional<date> first = ToDate(a);
    std::optional<date> second = ToDate(b);
    if (!first || !second) {
        return false;
    }
    try {
        // Years are added as months so that they follow the same month-end rule: 29 February 2024
        // plus one year is 28 February 2025. The order shows in the result: 31 January 2023 moved
        // by one month and one day goes to 28 February, then 1 March.
        if (years != 0) *second += boost::gregorian::months(12 * years);
        if (months != 0) *second += boost::gregorian::months(months);
        if (days != 0) *second += boost::gregorian::days(days);
    } catch (const std::out_of_range&) {
        return false;
    }
    return *first == *second;
}

bool Time::IsToday() const { return IsSameDayOffset(*this, GetLocalNow(), 0, 0, 0); }

// Today is the date that gets moved, one day back, and must then equal this one.
bool Time::IsYesterday() const { return IsSameDayOffset(*this, GetLocalNow(), 0, 0, -1); }

bool Time::IsWithinLastWeek() const {
    const std::optional<date> day = ToDate(*this);
    const std::optional<date> today = ToDate(GetLocalNow());
    if (!day || !today) {
        return false;
    }
    // If today is the 10th, the 4th gives 6 and passes, the 3rd gives 7 and fails, and tomorrow
    // gives -1 and fails.
    const long difference = (*today - *day).days();
    return difference >= 0 && difference <= 6;
}

bool Time::IsWithinTwentyFourHours() const {
    const std::int64_t now = GetLocalNow().GetFileTimeInt64();
    const std::int64_t then = GetFileTimeInt64();
    // An unset time counts as 0 and so falls out here as earlier than now.
    if (then < now) {
        return false;
    }
    // The division drops the started day: 47 hours ahead gives 1 and passes, 48 hours gives 2 and
    // fails.
    const std::int64_t wholeDays = (then - now) / kUnitsPerDay;
    return wholeDays == 0 || wholeDays == 1;
}

bool Time::IsTwentyFourHourClock() {
    char16_t clock[10];
    // The setting is a text whose "0" means a 12-hour clock.
    return platform::GetLocaleInfo(platform::LOCALE_SYSTEM_DEFAULT, platform::LOCALE_ITIME, clock, 10) == 0 ||
           clock[0] != u'0';
}

std::uint16_t Time::GetHour() const {
    if (IsTwentyFourHourClock()) {
        return time_.wHour;
    }
    if (time_.wHour == 0) {
        return 12;
    }
    // On the 12-hour clock 13 becomes 1 and 23 becomes 11, while noon stays 12.
    return time_.wHour > 12 ? static_cast<std::uint16_t>(time_.wHour - 12) : time_.wHour;
}

// On a 24-hour clock this and GetIsPM are both false, so one is not the opposite of the other.
bool Time::GetIsAM() const { return !IsTwentyFourHourClock() && time_.wHour < 12; }

bool Time::GetIsPM() const { return !IsTwentyFourHourClock() && time_.wHour >= 12; }

}  // namespace Parvel::Services
