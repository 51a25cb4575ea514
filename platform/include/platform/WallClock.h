#pragma once
// The wall clock of the process: calendar time in the platform's SYSTEMTIME and FILETIME forms (100 ns units
// since 1601-01-01 UTC), local time through the host's time zone (TZ), and the conversions between them.
//
// It reads the host's real time unless a test fixes it (wall_clock_simulation::SetNow); the fixed time does not
// move by itself. SetSystemTime is recorded, never applied to the host. Thread-safe.

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

struct SYSTEMTIME {
    std::uint16_t wYear;
    std::uint16_t wMonth;  // 1 to 12
    std::uint16_t wDayOfWeek;  // 0 Sunday
    std::uint16_t wDay;
    std::uint16_t wHour;
    std::uint16_t wMinute;
    std::uint16_t wSecond;
    std::uint16_t wMilliseconds;
};

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// One FILETIME unit is 100 ns.
constexpr std::int64_t kFileTimeUnitsPerSecond = 10000000;

// The FILETIME as one 64-bit number, and back.
constexpr std::uint64_t FileTimeToUInt64(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
constexpr FILETIME UInt64ToFileTime(std::uint64_t value) {
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// The current time, in UTC and in the local time zone.
void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);
// Asks to set the clock to a UTC time: the request is recorded (wall_clock_simulation::SetSystemTimeCalls) and
// the host's clock is left alone. False (nothing recorded) for a time that is no valid date and time.
BOOL SetSystemTime(const SYSTEMTIME* time);

// A valid date and time (years 1601 to 30827; the day of the week is not looked at) to FILETIME; false otherwise.
BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file);
// Any FILETIME up to 0x7FFFFFFFFFFFFFFF to its date and time, day of the week included; false above.
BOOL FileTimeToSystemTime(const FILETIME* file, SYSTEMTIME* system);
// UTC to local time and back, with the host time zone's offset in force at that moment.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);
// -1, 0 or 1 as a is before, equal to or after b.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

namespace wall_clock_simulation {

// Fixes the clock at a UTC time (it stays there until changed); nullopt returns to the host's time.
void SetNow(std::optional<FILETIME> utc);
// Every time SetSystemTime was asked for, oldest first.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<SYSTEMTIME> SetSystemTimeCalls();
void ClearSetSystemTimeCalls();

}  // namespace wall_clock_simulation

}  // namespace platform
