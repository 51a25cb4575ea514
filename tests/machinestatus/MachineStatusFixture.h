#pragma once
// A phone for the machine status tests: fresh registry hives, the test's thread as the UI thread, UTC as the
// time zone, a fixed wall clock and every simulated device back at its start; all put back afterwards.

#include "kit/TempRegistry.h"
#include "kit/UiThread.h"

#include "platform/DeviceManagement.h"
#include "platform/Radio.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/ShellSound.h"
#include "platform/Telephony.h"
#include "platform/WallClock.h"
#include "platform/WirelessDevices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace machinetest {

// Where the active sound profile is kept.
inline constexpr const char16_t* kProfiles = u"ControlPanel\\Profiles";
// The stored "Busy Status" numbers of each status.
inline constexpr platform::DWORD kFree = 0, kTentative = 1, kBusy = 2, kOutOfOffice = 3, kNone = 9;

inline void ResetDevices() {
    platform::shell_sound_simulation::Reset();
    platform::wireless_simulation::Reset();
    platform::telephony_simulation::Reset();
    platform::device_management_simulation::Reset();
    platform::radio_simulation::ResetRequests();
    platform::wall_clock_simulation::SetNow(std::nullopt);
}

inline platform::FILETIME Utc(int year, int month, int day, int hour, int minute) {
    const platform::SYSTEMTIME time{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month), 0,
                                    static_cast<std::uint16_t>(day),  static_cast<std::uint16_t>(hour),
                                    static_cast<std::uint16_t>(minute), 0, 0};
    platform::FILETIME converted{};
    EXPECT_TRUE(platform::SystemTimeToFileTime(&time, &converted));
    return converted;
}

class MachineStatusFixture : public ::testing::Test {
protected:
    MachineStatusFixture() {
        if (const char* zone = std::getenv("TZ")) previousZone_ = zone;
        setenv("TZ", "UTC0", 1);
        tzset();
        ResetDevices();
        // Monday 4 March 2024, 10:00.
        platform::wall_clock_simulation::SetNow(Utc(2024, 3, 4, 10, 0));
    }
    ~MachineStatusFixture() override {
        ResetDevices();
        if (previousZone_) {
            setenv("TZ", previousZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    static std::optional<platform::DWORD> Dword(platform::HKEY root, const char16_t* path, const char16_t* name) {
        platform::DWORD value = 0;
        if (platform::RegistryGetDWORD(root, path, name, &value) != platform::S_OK) return std::nullopt;
        return value;
    }
    static std::optional<std::u16string> Text(platform::HKEY root, const char16_t* path, const char16_t* name) {
        char16_t buffer[4096];
        if (platform::RegistryGetString(root, path, name, buffer, 4096) != platform::S_OK) return std::nullopt;
        return std::u16string(buffer);
    }

    testkit::TempRegistry registry_;
    uithread::UiThread ui_;

private:
    std::optional<std::string> previousZone_;
};

}  // namespace machinetest
