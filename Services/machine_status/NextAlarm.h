#pragma once
// The choice of the next alarm among the clocks that are on.

#include "Time.h"

#include <optional>
#include <vector>

namespace Parvel::Services {

struct AlarmEntry {
    Time time;  // the time of day
    unsigned char days;  // bit 0 Monday ... bit 6 Sunday
};

// The earliest alarm at or after now's time of day on today's days, or, when there is none, at or before it on
// tomorrow's days (at most 24 hours away). Among equal times the later entry wins. Throws std::runtime_error
// "Unexpected day of week." for a day of the week above 6.
std::optional<Time> FindNextAlarm(const std::vector<AlarmEntry>& entries, const platform::SYSTEMTIME& now);

}  // namespace Parvel::Services
