#pragma once
// A fixed wall clock, a fixed time zone and fixed default locales for the time tests; everything is put back
// when the fixture ends.

#include "platform/LocaleFormat.h"
#include "platform/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace timetest {

// A local SYSTEMTIME (day of week left 0: nothing here reads it).
inline platform::SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return platform::SYSTEMTIME{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month), 0,
                                static_cast<std::uint16_t>(day),  static_cast<std::uint16_t>(hour),
                                static_cast<std::uint16_t>(minute), static_cast<std::uint16_t>(second), 0};
}

inline platform::FILETIME FileTimeOf(const platform::SYSTEMTIME& time) {
    platform::FILETIME converted{};
    EXPECT_TRUE(platform::SystemTimeToFileTime(&time, &converted));
    return converted;
}

class TimeFixture : public ::testing::Test {
protected:
    TimeFixture() {
        if (const char* zone = std::getenv("TZ")) previousZone_ = zone;
        SetZone("UTC0");
    }
    ~TimeFixture() override {
        platform::wall_clock_simulation::SetNow(std::nullopt);
        platform::wall_clock_simulation::ClearSetSystemTimeCalls();
        platform::locale_simulation::SetDefaultLocales(platform::kLocaleEnglishUnitedStates,
                                                       platform::kLocaleEnglishUnitedStates);
        if (previousZone_) {
            setenv("TZ", previousZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // A POSIX zone rule, so no zone database is needed.
    static void SetZone(const char* rule) {
        setenv("TZ", rule, 1);
        tzset();
    }
    // Fixes the clock at a UTC time.
    static void SetUtcNow(const platform::SYSTEMTIME& utc) {
        platform::wall_clock_simulation::SetNow(FileTimeOf(utc));
    }
    static void UseLocales(platform::LCID both) { platform::locale_simulation::SetDefaultLocales(both, both); }

private:
    std::optional<std::string> previousZone_;
};

}  // namespace timetest
