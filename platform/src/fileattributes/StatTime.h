#pragma once
// The host's file times (seconds and nanoseconds since 1970) in the platform's FILETIME form (100 ns units
// since 1601), and back.

#include "platform/WallClock.h"

#include <cstdint>
#include <ctime>

namespace platform::stat_time {

// Seconds between 1601-01-01 and 1970-01-01, the two epochs.
constexpr std::int64_t kEpochDifferenceSeconds = 11644473600LL;
constexpr std::int64_t kNanosecondsPerUnit = 100;

inline FILETIME ToFileTime(const timespec& time) {
    const std::int64_t units = (static_cast<std::int64_t>(time.tv_sec) + kEpochDifferenceSeconds) * kFileTimeUnitsPerSecond +
                               static_cast<std::int64_t>(time.tv_nsec) / kNanosecondsPerUnit;
    return UInt64ToFileTime(static_cast<std::uint64_t>(units));
}

inline timespec ToTimespec(const FILETIME& time) {
    const auto units = static_cast<std::int64_t>(FileTimeToUInt64(time) & 0x7FFFFFFFFFFFFFFFULL);
    timespec result{};
    result.tv_sec = static_cast<time_t>(units / kFileTimeUnitsPerSecond - kEpochDifferenceSeconds);
    result.tv_nsec = static_cast<long>(units % kFileTimeUnitsPerSecond * kNanosecondsPerUnit);
    return result;
}

}  // namespace platform::stat_time
