// Calendar arithmetic of FILETIME and SYSTEMTIME on the proleptic Gregorian calendar, counted in days from
// 1970-01-01 with the civil-from-days identities (eras of 400 years), so no table and no host call is needed.
#include "platform/WallClock.h"

#include "FileTimeMath.h"

namespace platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kDaysFrom1601To1970 = 134774;
// This is the largest signed 64-bit value. FileTimeToSystemTime refuses anything above it, so its
// cast to a signed count can't turn negative.
constexpr std::uint64_t kLargestFileTime = 0x7FFFFFFFFFFFFFFFull;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

namespace filetime {

// The month must already lie in 1 to 12, because it indexes the table unchecked.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Counts years from March, so the leap day falls at the end of a year and month lengths need no
// leap test. For 1970-01-01 the year becomes 1969, era 4, year of era 369 and day of year 306.
// That makes day of era 135080, and 4 * 146097 + 135080 - 719468 = 0.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    // Integer division truncates toward zero, so negative years are moved down first to get the
    // floor: year -1 gives era -1 and year of era 399, not era 0 with a negative remainder.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March,
    // 31 for April, 61 for May.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. Day 1460 is the leap day closing the fourth
    // year: (1460 - 1) / 365 = 3 keeps it there, while a plain 1460 / 365 would already give 4.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    // January and February were counted as the end of the preceding March-based year, so they get
    // one year back.
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// The month range is tested before DaysInMonth runs, which keeps its table index in bounds.
bool IsValidDate(int year, int month, int day) {
    return year >= 1601 && year <= 30827 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

std::int64_t UnixSecondsToFileTime(std::int64_t seconds) {
    return (seconds + kDaysFrom1601To1970 * kSecondsPerDay) * kFileTimeUnitsPerSecond;
}

std::int64_t FileTimeToUnixSeconds(std::int64_t fileTime) {
    // The division is made on the count from 1601, so for nonnegative file times a fraction of a
    // second rounds down even before 1970.
    return fileTime / kFileTimeUnitsPerSecond - kDaysFrom1601To1970 * kSecondsPerDay;
}

}  // namespace filetime

// The day of the week is not read, and on failure the output stays untouched. The year limit of
// 30827 also keeps the product below within a signed 64-bit count.
BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file) {
    if (system == nullptr || file == nullptr ||
        !filetime::IsValidDate(system->wYear, system->wMonth, system->wDay) || system->wHour > 23 ||
        system->wMinute > 59 || system->wSecond > 59 || system->wMilliseconds > 999) {
        return 0;
    }
    const std::int64_t days = filetime::DaysFromCivil(system->wYear, system->wMonth, system->wDay) + kDaysFrom1601To1970;
    const std::int64_t seconds = days * kSecondsPerDay + system->wHour * 3600 + system->wMinute * 60 + system->wSecond;
    *file = UInt64ToFileTime(static_cast<std::uint64_t>(seconds * kFileTimeUnitsPerSecond +
                                                        std::int64_t{system->wMilliseconds} * 10000));
    return 1;
}

BOOL FileTimeToSystemTime(const FILETIME* file, SYSTEMTIME* system) {
    if (file == nullptr || system == nullptr || FileTimeToUInt64(*file) > kLargestFileTime) {
        return 0;
    }
    const auto units = static_cast<std::int64_t>(FileTimeToUInt64(*file));
    // The count is nonnegative here, so the divisions and remainders below round down and every
    // time field lands in its normal range.
    const std::int64_t seconds = units / kFileTimeUnitsPerSecond;
    const std::int64_t days = seconds / kSecondsPerDay;
    const std::int64_t secondOfDay = seconds % kSecondsPerDay;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    filetime::CivilFromDays(days - kDaysFrom1601To1970, year, month, day);
    system->wYear = static_cast<std::uint16_t>(year);
    system->wMonth = static_cast<std::uint16_t>(month);
    // 1601-01-01 was a Monday.
    system->wDayOfWeek = static_cast<std::uint16_t>((days + 1) % 7);
    system->wDay = static_cast<std::uint16_t>(day);
    system->wHour = static_cast<std::uint16_t>(secondOfDay / 3600);
    system->wMinute = static_cast<std::uint16_t>(secondOfDay / 60 % 60);
    system->wSecond = static_cast<std::uint16_t>(secondOfDay % 60);
    // Anything finer than a millisecond is dropped, so converting back may give a slightly smaller
    // FILETIME.
    system->wMilliseconds = static_cast<std::uint16_t>(units % kFileTimeUnitsPerSecond / 10000);
    return 1;
}

// Both pointers must be valid. The values are compared rather than subtracted, since a 64-bit
// difference need not fit the result.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    const std::uint64_t x = FileTimeToUInt64(*a);
    const std::uint64_t y = FileTimeToUInt64(*b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace platform
