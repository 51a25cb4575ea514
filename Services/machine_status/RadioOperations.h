#pragma once
// Radios and flight mode: the setters of the phone, Wi-Fi, data and Bluetooth items and of FlightModeOff, and
// FlightModeOff's converter. None writes the item's registry value: the platform's state values report the
// result. Failures throw std::runtime_error with fixed texts.

#include "MachineStatusTypes.h"

#include "Bstrlib/BString.h"
#include "platform/Errors.h"

#include <optional>

namespace Parvel::Services {

// Switches every device of the type (and, when given, of exactly that name) whose state differs; the last
// switch's result, or the list query's when nothing was switched.
platform::HRESULT SetRadioDeviceState(bool on, platform::DWORD deviceType,
                                      const std::optional<Bstrlib::BString>& deviceName);

void SetPhoneRadio(const bool& on);
// The adapter named by HKLM "Software\Orvo\Vantrel\WLAN" "DeviceName", or the built-in adapter's name.
void SetWifiRadio(const bool& on);
// Hangs up modem connections and asks the radio to switch data services off, whatever the value.
void TurnDataRadioOff(const bool& ignored);
void SetBluetoothMode(const BluetoothConnectionStatus::Value& status);
void SetFlightMode(const bool& flightModeOff);
// Whether the radios are on (out of flight mode); the stored value is not used.
bool ReadFlightModeOff(const platform::DWORD& ignored);

}  // namespace Parvel::Services
