#pragma once
// The platform's locale information and its date and time formatting, for a small table of locales: en-US
// (1033, 12-hour clock) and en-GB (2057, 24-hour clock). Pictures use the platform's elements: d dd ddd dddd,
// M MM MMM MMMM, y yy yyyy, h hh H HH, m mm, s ss, t tt, and 'quoted' text ('' is one quote).
//
// The results count 16-bit units including the terminator; 0 is failure (an unknown locale, a time or date
// that is not valid, an output that does not fit). A capacity of 0 asks for the size only. Thread-safe.

#include "platform/Types.h"
#include "platform/WallClock.h"

namespace platform {

using LCID = DWORD;

constexpr LCID LOCALE_USER_DEFAULT = 1024;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 2048;
constexpr LCID kLocaleEnglishUnitedStates = 1033;
constexpr LCID kLocaleEnglishUnitedKingdom = 2057;

// Locale information kinds.
constexpr DWORD LOCALE_ITIME = 35;  // "0" for a 12-hour clock, "1" for a 24-hour clock

// Time format flags.
constexpr DWORD TIME_NOSECONDS = 2;
constexpr DWORD TIME_NOTIMEMARKER = 4;
// Date format flags (0 is the short date).
constexpr DWORD DATE_SHORTDATE = 1;
constexpr DWORD DATE_LONGDATE = 2;
constexpr DWORD DATE_YEARMONTH = 8;

int GetLocaleInfo(LCID locale, DWORD kind, char16_t* buffer, int capacity);
// Formats the time of day of `time` (the current local time when null) with `picture`, or with the locale's
// time picture when it is null; then the flags drop the seconds or the marker with the text before them.
int GetTimeFormat(LCID locale, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, char16_t* buffer,
                  int capacity);
// Formats the date of `time` (the current local date when null) with `picture`, or with the locale's short,
// long or year-month picture by the flags. The day of the week comes from the date itself.
int GetDateFormat(LCID locale, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, char16_t* buffer,
                  int capacity);

// The locale that LOCALE_SYSTEM_DEFAULT stands for.
LCID GetSystemDefaultLCID();

namespace locale_simulation {

// The locales that LOCALE_USER_DEFAULT and LOCALE_SYSTEM_DEFAULT stand for (both en-US at start).
void SetDefaultLocales(LCID user, LCID system);

}  // namespace locale_simulation

}  // namespace platform
