/*
 * Supplies the current time in UTC and in local time, taken from the host clock or from a fixed
 * moment set through the simulation functions. Both readings start at NowUtc; the local one is
 * then shifted by the host zone's offset. Setting the system time moves no clock: a valid request
 * is only recorded for later inspection. One mutex guards the fixed moment and the recorded calls.
 */
#include "platform/WallClock.h"

#include "FileTimeMath.h"
#include "../machine/Journal.h"

#include <mutex>
#include <time.h>

namespace platform {
namespace {

struct WallClockState {
    std::mutex mutex;
    std::optional<FILETIME> fixed;
    devices::Journal<SYSTEMTIME> setSystemTimeCalls;
};

// The state is never deleted, so it can still be used while other static objects are destroyed at
// exit.
WallClockState& State() {
    static WallClockState* const state = new WallClockState;
    return *state;
}

// Returns FILETIME units of 100 ns. A fixed moment wins over the host clock, which is read only
// after the lock is released.
std::int64_t NowUtc() {
    {
        WallClockState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fixed) {
            return static_cast<std::int64_t>(FileTimeToUInt64(*state.fixed));
        }
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds become units by dropping the last two digits: 123456789 ns adds 1234567 units.
    return filetime::UnixSecondsToFileTime(now.tv_sec) + now.tv_nsec / 100;
}

// The host time zone's offset from UTC, in seconds, at a UTC moment.
std::int64_t OffsetAtUtc(std::int64_t unixSeconds) {
    const time_t moment = static_cast<time_t>(unixSeconds);
    tm local{};
    // The offset is positive east of Greenwich and includes daylight saving. If the host can't
    // convert the moment, local time equals UTC.
    return localtime_r(&moment, &local) != nullptr ? local.tm_gmtoff : 0;
}

// The offset in force at a local wall-clock time; for a time that occurs twice the earlier reading is taken
// by the host's own rule (mktime with the daylight flag left open).
std::int64_t OffsetAtLocal(std::int64_t localSeconds) {
    // The local seconds are split into fields as if they were UTC, then mktime reads those fields
    // in the host zone. Two hours east of UTC, 7200 becomes 02:00, mktime answers 0, and the
    // offset is 7200.
    const time_t asUtc = static_cast<time_t>(localSeconds);
    tm fields{};
    if (gmtime_r(&asUtc, &fields) == nullptr) {
        return 0;
    }
    fields.tm_isdst = -1;
    const time_t moment = mktime(&fields);
    return moment == static_cast<time_t>(-1) ? 0 : localSeconds - static_cast<std::int64_t>(moment);
}

BOOL Shift(const FILETIME* from, FILETIME* to, std::int64_t offsetSeconds) {
    if (from == nullptr || to == nullptr) {
        return 0;
    }
    const auto shifted =
        static_cast<std::int64_t>(FileTimeToUInt64(*from)) + offsetSeconds * kFileTimeUnitsPerSecond;
    // A negative result would lie before 1601, which FILETIME can't express; the output is left
    // unchanged.
    if (shifted < 0) {
        return 0;
    }
    *to = UInt64ToFileTime(static_cast<std::uint64_t>(shifted));
    return 1;
}

}  // namespace

void GetSystemTime(SYSTEMTIME* time) {
    const FILETIME now = UInt64ToFileTime(static_cast<std::uint64_t>(NowUtc()));
    FileTimeToSystemTime(&now, time);
}

void GetLocalTime(SYSTEMTIME* time) {
    const FILETIME utc = UInt64ToFileTime(static_cast<std::uint64_t>(NowUtc()));
    FILETIME local{};
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, time);
}

BOOL SetSystemTime(const SYSTEMTIME* time) {
    FILETIME ignored{};
    // The conversion serves only as validation. It also rejects null, so the pointer can be
    // dereferenced below.
    if (!SystemTimeToFileTime(time, &ignored)) {
        return 0;
    }
    WallClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.setSystemTimeCalls.push_back(*time);
    return 1;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    // The input is read before Shift is called, so it needs its own null check; Shift checks the
    // output.
    if (utc == nullptr) {
        return 0;
    }
    const auto units = static_cast<std::int64_t>(FileTimeToUInt64(*utc));
    return Shift(utc, local, OffsetAtUtc(filetime::FileTimeToUnixSeconds(units)));
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc) {
    if (local == nullptr) {
        return 0;
    }
    const auto units = static_cast<std::int64_t>(FileTimeToUInt64(*local));
    return Shift(local, utc, -OffsetAtLocal(filetime::FileTimeToUnixSeconds(units)));
}

namespace wall_clock_simulation {

// An empty value returns the clock to host time.
void SetNow(std::optional<FILETIME> utc) {
    WallClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fixed = utc;
}

std::vector<SYSTEMTIME> SetSystemTimeCalls() {
    WallClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.setSystemTimeCalls.Lines();
}

void ClearSetSystemTimeCalls() {
    WallClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.setSystemTimeCalls.clear();
}

}  // namespace wall_clock_simulation
}  // namespace platform
