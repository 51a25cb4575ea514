#pragma once
// The wireless devices of the phone (OS services entries 276, 273 and 280), flight mode (277, 278), the
// Bluetooth utility's mode (entry 1) and dial-up connections. The stand-in keeps a list of devices and
// connections, records every call, fails calls on request, and makes each switch visible the way the phone
// does: it rewrites the System\State registry values that report the radios, through the registry's
// "another program" path, so watchers hear of it at once. Thread-safe.

#include "platform/Errors.h"
#include "platform/Types.h"

#include <string>
#include <vector>

namespace platform {

constexpr DWORD kRadioDeviceWifi = 1;
constexpr DWORD kRadioDevicePhone = 2;
constexpr DWORD kRadioDeviceBluetooth = 3;

// One wireless device record of the list that entry 276 hands out (pointer-sized slots).
struct RDD {
    const char16_t* pszDeviceName;
    const char16_t* pszDisplayName;
    DWORD dwState;  // 0 off, 1 on
    DWORD dwDesired;
    DWORD DeviceType;
    RDD* pNext;
};

namespace os_services {

// The device list (first record to *list, null when there are none); free it with Entry280.
HRESULT Entry276(RDD** list, DWORD flags);
// Switches the device named by the record to the state (0 off, 1 on).
HRESULT Entry273(const RDD* device, DWORD state, DWORD saveAction);
void Entry280(RDD* list);
// The flight-mode state: *wirelessOn becomes 0 in flight mode, 1 otherwise.
HRESULT Entry277(DWORD* wirelessOn);
// 0 enters flight mode (every device that is on goes off); 1 leaves it (those devices come back on).
HRESULT Entry278(DWORD wirelessOn);

}  // namespace os_services

namespace bluetooth_utility {

// Sets the Bluetooth mode: 0 off, 1 connectable, 2 discoverable.
int Entry1(DWORD mode);

}  // namespace bluetooth_utility

// Dial-up connections.
using HRASCONN = std::uintptr_t;

struct RASCONN {
    DWORD dwSize;  // sizeof(RASCONN) in the first record
    HRASCONN hrasconn;
    char16_t szEntryName[21];
};

// 304 bytes.
struct RASCONNSTATUS {
    DWORD dwSize;  // sizeof(RASCONNSTATUS)
    DWORD rasconnstate;
    DWORD dwError;
    char16_t szDeviceType[17];
    char16_t szDeviceName[129];
};

// Fills up to *bytes / sizeof(RASCONN) records; *count receives how many. ERROR_BUFFER_TOO_SMALL (603) when they
// do not fit (*bytes then says how much is needed), 632 when the first record's size is not sizeof(RASCONN).
DWORD RasEnumConnections(RASCONN* connections, DWORD* bytes, DWORD* count);
DWORD RasGetConnectStatus(HRASCONN connection, RASCONNSTATUS* status);
DWORD RasHangUp(HRASCONN connection);

namespace wireless_simulation {

struct Device {
    std::u16string name;
    DWORD type;
    bool on;
};

struct Connection {
    std::u16string entryName;
    std::u16string deviceType;  // "modem", "vpn", ...
};

// Entry numbers for FailEntry of the calls that are not numbered on the device.
constexpr int kRasEnumConnections = 10001;
constexpr int kRasGetConnectStatus = 10002;

// Replaces the device list and writes the state values of each device (as SetDevice would).
void SetDevices(const std::vector<Device>& devices);
std::vector<Device> Devices();
void SetFlightMode(bool on);
bool InFlightMode();
DWORD BluetoothMode();
void SetConnections(const std::vector<Connection>& connections);
// Entry names of the connections still up.
std::vector<std::u16string> OpenConnections();
// "list", "switch <name> <state>", "free", "flight read", "flight set <0|1>", "bluetooth <mode>",
// "ras enum", "ras status <handle>", "ras hang up <name>"; oldest first.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
void FailEntry(int entry, HRESULT code, int nth = 1);
// No devices, no connections, out of flight mode, Bluetooth off, no calls, no failures.
void Reset();

}  // namespace wireless_simulation

}  // namespace platform
