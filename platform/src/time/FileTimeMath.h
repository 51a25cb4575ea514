#pragma once
// Day counting shared by the wall clock and the locale's date formatting.

#include <cstdint>

namespace platform::filetime {

int DaysInMonth(int year, int month);
// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day);
// A date that FILETIME can hold: years 1601 to 30827, a real month and day.
bool IsValidDate(int year, int month, int day);
// Whole seconds since 1970 to FILETIME units, and back (rounding toward zero).
std::int64_t UnixSecondsToFileTime(std::int64_t seconds);
std::int64_t FileTimeToUnixSeconds(std::int64_t fileTime);

}  // namespace platform::filetime
