/*
 * Switches the radios by three routes: the platform's wireless device list for phone and Wi-Fi,
 * dial-up and radio interface requests for data, and single platform calls for Bluetooth and
 * flight mode. The phone and Wi-Fi setters share SetRadioDeviceState and differ in the device type
 * and in whether a name narrows the choice. No state is kept between calls; lists and handles are
 * released in the function that got them.
 */
#include "RadioOperations.h"

#include "Registry/RegistryKey.h"
#include "platform/Radio.h"
#include "platform/WirelessDevices.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace Parvel::Services {
namespace {

using platform::DWORD;
using platform::HRESULT;

constexpr const char16_t* kBuiltInWifiAdapter = u"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\TNETWLN1";
// The radio interface's notification classes asked for while it is open.
constexpr DWORD kRadioNotificationMask = 0x80FF0000u;
// The device-specific request that switches data services off: the words 1337 and 1.
constexpr std::uint32_t kDataOffRequest[2] = {1337, 1};
constexpr std::size_t kMaxDialUpConnections = 10;

void IgnoreResult(DWORD, HRESULT, const void*, DWORD, std::uintptr_t) {}
void IgnoreNotification(DWORD, const void*, DWORD, std::uintptr_t) {}

Bstrlib::BString WifiDeviceName() {
    RegistryKey key(platform::HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Vantrel\\WLAN");
    Bstrlib::BString name;
    key.GetStringValue(u"DeviceName", name);
    // A missing name shows as length 0 after the read and selects the built-in adapter.
    return name.length() == 0 ? Bstrlib::BString(kBuiltInWifiAdapter) : name;
}

void HangUpModemConnections() {
    platform::RASCONN connections[kMaxDialUpConnections] = {};
    // The size in the first element tells the dial-up service which structure layout the caller
    // uses; the enumeration fails without it.
    connections[0].dwSize = sizeof(platform::RASCONN);
    DWORD bytes = sizeof connections;
    DWORD count = 0;
    if (platform::RasEnumConnections(connections, &bytes, &count) != 0) return;
    // Bounded by the array as well as by the reported count, so no element past the tenth is read.
    for (DWORD i = 0; i < count && i < kMaxDialUpConnections; ++i) {
        platform::RASCONNSTATUS status{};
        status.dwSize = sizeof status;
        // Only connections whose device type contains "modem" are ended; those over other device
        // types, or with an unreadable status, stay up.
        if (platform::RasGetConnectStatus(connections[i].hrasconn, &status) == 0 &&
            std::u16string(status.szDeviceType).find(u"modem") != std::u16string::npos) {
            platform::RasHangUp(connections[i].hrasconn);
        }
    }
}

// The radio interface's answer to the data-off request: its open or request result.
HRESULT RequestDataOff() {
    platform::HRADIO radio = nullptr;
    HRESULT result = platform::RadioOpen(1, &IgnoreResult, &IgnoreNotification, kRadioNotificationMask, 0, &radio);
    if (result < 0) return result;
    platform::BYTE parameters[sizeof kDataOffRequest];
    // The request travels as raw bytes: two 32-bit words make 8 bytes, in the machine's own byte
    // order.
    std::memcpy(parameters, kDataOffRequest, sizeof parameters);
    result = platform::RadioDevSpecific(radio, parameters, sizeof parameters);
    // The radio is closed whether or not the request succeeded, and the request's result is kept
    // for the caller.
    platform::RadioClose(radio);
    return result;
}

}  // namespace

HRESULT SetRadioDeviceState(bool on, DWORD deviceType, const std::optional<Bstrlib::BString>& deviceName) {
    platform::RDD* devices = nullptr;
    HRESULT result = platform::os_services::Entry276(&devices, 0);
    if (result < 0) {
        // A failed query may still have handed out a list, which has to be released here too.
        if (devices != nullptr) platform::os_services::Entry280(devices);
        return result;
    }
    const DWORD wanted = on ? 1 : 0;
    for (const platform::RDD* device = devices; device != nullptr; device = device->pNext) {
        if (device->DeviceType != deviceType || device->dwState == wanted) continue;
        // Without a name every device of the type passes, as for the phone; with one, other
        // adapters of the same type are left alone.
        if (deviceName && !(*deviceName == device->pszDeviceName)) continue;
        result = platform::os_services::Entry273(device, wanted, 1);
    }
    // Released only after the loop, because each device and its pNext link live in this list.
    platform::os_services::Entry280(devices);
    return result;
}

void SetPhoneRadio(const bool& on) {
    if (SetRadioDeviceState(on, platform::kRadioDevicePhone, std::nullopt) < 0) {
        throw std::runtime_error("Failed to turn the phone radio off.");
    }
}

void SetWifiRadio(const bool& on) {
    if (SetRadioDeviceState(on, platform::kRadioDeviceWifi, WifiDeviceName()) < 0) {
        throw std::runtime_error("Failed to turn the wifi radio off.");
    }
}

void TurnDataRadioOff(const bool&) {
    HangUpModemConnections();
    const HRESULT result = RequestDataOff();
    // E_NOTIMPL means the radio interface does not know the request, and this is accepted as no
    // failure.
    if (result < 0 && result != platform::E_NOTIMPL) {
        throw std::runtime_error("Failed to turn the data radio off.");
    }
}

void SetBluetoothMode(const BluetoothConnectionStatus::Value& status) {
    // Connectable gives 1 and Discoverable 2; any other status gives 0.
    const DWORD mode = status == BluetoothConnectionStatus::Connectable    ? 1
                       : status == BluetoothConnectionStatus::Discoverable ? 2
                                                                           : 0;
    platform::bluetooth_utility::Entry1(mode);
}

void SetFlightMode(const bool& flightModeOff) {
    // The platform call takes the same sense as the item: 1 leaves flight mode and 0 enters it.
    if (platform::os_services::Entry278(flightModeOff ? 1 : 0) < 0) {
        throw std::runtime_error("Failed to enter or leave fight mode.");
    }
}

bool ReadFlightModeOff(const DWORD&) {
    DWORD wirelessOn = 0;
    if (platform::os_services::Entry277(&wirelessOn) < 0) {
        throw std::runtime_error("Failed to get the flight mode state.");
    }
    return wirelessOn != 0;
}

}  // namespace Parvel::Services
