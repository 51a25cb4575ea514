#pragma once
// The communication settings that a settings page lists, each with the conditions under which it can be used.

#include <cstdint>
#include <vector>

namespace Parvel::Services::CommunicationsSettings {

struct SettingType {
    enum Value {
        NONE = 0,
        AirplaneMode = 1,
        Phone = 2,
        Bluetooth = 3,
        WiFi = 4,
        DataConnections = 5,
        MicrosoftPush = 6
    };
};

struct SettingsRequirements {
    // Synchronization has no script constant: scripts meet it only inside the push-mail item. 32 bits with a
    // fixed type: scripts may store any number in a requirement list, and evaluation skips unknown ones.
    enum Value : std::int32_t { AirplaneModeOff = 0, InternetAccess = 1, Synchronization = 2, CellularRadioOn = 3 };
};

// One setting: its type, its requirements in evaluation order, and whether the manager last found it usable.
struct SettingsItem {
    // The script type of SettingsItem (set when the machine status's script module is first opened).
    static inline void* s_pvSwigType = nullptr;

    SettingType::Value Type = SettingType::NONE;
    std::vector<SettingsRequirements::Value> Requirements;
    bool Enabled = false;
};

}  // namespace Parvel::Services::CommunicationsSettings
