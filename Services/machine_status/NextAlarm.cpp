/*
 * Picks the next alarm in two passes over the entries: the first finds out whether an alarm still
 * comes today, and the second takes the earliest of today's or else tomorrow's candidates. Times
 * are compared as whole minutes of the day, so seconds play no part.
 */
#include "NextAlarm.h"

#include <stdexcept>

namespace Parvel::Services {
namespace {

int MinuteOfDay(std::uint16_t hour, std::uint16_t minute) { return hour * 60 + minute; }

int MinuteOfDay(const Time& time) { return MinuteOfDay(time.GetSystemTime().wHour, time.GetMinute()); }

}  // namespace

std::optional<Time> FindNextAlarm(const std::vector<AlarmEntry>& entries, const platform::SYSTEMTIME& now) {
    // Today's and tomorrow's day masks by the day of the week (0 Sunday).
    static constexpr unsigned char kToday[7] = {0x40, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
    static constexpr unsigned char kTomorrow[7] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40};
    // Both tables have seven entries, so a larger day would index past their end.
    if (now.wDayOfWeek > 6) throw std::runtime_error("Unexpected day of week.");
    const unsigned char today = kToday[now.wDayOfWeek];
    const unsigned char tomorrow = kTomorrow[now.wDayOfWeek];
    const int nowMinute = MinuteOfDay(now.wHour, now.wMinute);

    bool laterToday = false;
    for (const AlarmEntry& entry : entries) {
        laterToday = laterToday || ((entry.days & today) != 0 && MinuteOfDay(entry.time) >= nowMinute);
    }
    std::optional<Time> next;
    for (const AlarmEntry& entry : entries) {
        const int minute = MinuteOfDay(entry.time);
        // On Monday at 22:00 (1320) a daily 07:00 alarm (420) is over for today, so tomorrow's
        // mask 0x02 finds it for Tuesday.
        const bool candidate = laterToday ? (entry.days & today) != 0 && minute >= nowMinute
                                          : (entry.days & tomorrow) != 0 && minute <= nowMinute;
        if (candidate && (!next || minute <= MinuteOfDay(*next))) next = entry.time;
    }
    return next;
}

}  // namespace Parvel::Services
