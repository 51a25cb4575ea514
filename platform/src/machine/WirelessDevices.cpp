/*
 * Simulates the radios, flight mode, the Bluetooth mode and the dial-up connections of a device.
 * Tests set up devices and connections; the shell's calls list and switch them, and changes to
 * Wi-Fi, phone and Bluetooth are also written to the registry as state bits. The shared state is
 * changed under one mutex, which is released around registry writes. Flight mode remembers which
 * devices were on, so that leaving it brings back only those.
 */
#include "platform/WirelessDevices.h"

#include "../devices/CallLog.h"
#include "FailureInjection.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace platform {
namespace {

constexpr DWORD ERROR_BUFFER_TOO_SMALL = 603;
constexpr DWORD ERROR_INVALID_SIZE = 632;
constexpr DWORD ERROR_INVALID_HANDLE_RAS = 6;

constexpr const char16_t* kHardwareKey = u"System\\State\\Hardware";
constexpr const char16_t* kPhoneKey = u"System\\State\\Phone";

// onBeforeFlight is written when flight mode is entered through Entry278 and read when it is left.
struct ListedDevice {
    wireless_simulation::Device device;
    bool onBeforeFlight = false;
};

// The mutex guards everything but the log and the failures, which are used outside it too.
struct WirelessState {
    std::mutex mutex;
    std::vector<ListedDevice> devices;
    std::vector<std::pair<HRASCONN, wireless_simulation::Connection>> connections;
    HRASCONN nextConnection = 1;
    bool flightMode = false;
    DWORD bluetoothMode = 0;
    devices::CallLog calls;
    devices::FailureInjection failures;
};

WirelessState& State() {
    static WirelessState* const state = new WirelessState;
    return *state;
}

// Sets or clears bits of a DWORD state value, as the device's drivers do.
void WriteBits(const char16_t* key, const char16_t* name, DWORD mask, DWORD bits) {
    // Starts at 0, so a read that leaves it untouched counts as having no bits set.
    DWORD current = 0;
    RegistryGetDWORD(HKEY_LOCAL_MACHINE, key, name, &current);
    // Bits outside the mask keep their value: current 0x5 with mask 0x2 and bits 0x2 gives 0x7.
    // Reading and writing are two separate steps, not one atomic change.
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, key, name, (current & ~mask) | (bits & mask));
}

// Devices of other types have no registry value here and are skipped.
void PublishDevice(const wireless_simulation::Device& device) {
    if (device.type == kRadioDeviceWifi) {
        WriteBits(kHardwareKey, u"WiFi", 0x2, device.on ? 0x2 : 0);
    } else if (device.type == kRadioDevicePhone) {
        // The phone's bit has the opposite sense to the Wi-Fi one: it is set while the phone is
        // off.
        WriteBits(kPhoneKey, u"Status", 0x10, device.on ? 0 : 0x10);
    }
}

// Mode 2 is stored as 3, while 0 and 1 are stored unchanged.
void PublishBluetooth(DWORD mode) {
    // The state value's low bits: 0 off, 1 connectable, 3 discoverable.
    WriteBits(kHardwareKey, u"Bluetooth", 0x3, mode == 2 ? 3 : mode);
}

// Switches one listed device; the registry is written outside the lock.
void Switch(std::unique_lock<std::mutex>& lock, ListedDevice& listed, bool on) {
    // The lock must be held on entry and is held again on return, but other threads can change the
    // state in between.
    listed.device.on = on;
    // Copied while the lock is held, because the listed device may not be read once it is
    // released.
    const wireless_simulation::Device copy = listed.device;
    // A std::mutex cannot be taken twice by one thread, so a registry write that led back into
    // these calls would hang if the lock were still held.
    lock.unlock();
    PublishDevice(copy);
    lock.lock();
}

}  // namespace

namespace os_services {

// Builds a linked list in the order of the devices, which the caller must release with Entry280. A
// null argument is refused before an armed failure is taken, so it does not use one up.
HRESULT Entry276(RDD** list, DWORD flags) {
    WirelessState& state = State();
    state.calls.Add(u"list " + devices::Decimal(flags));
    if (list == nullptr) return E_INVALIDARG;
    *list = nullptr;
    if (const auto failure = state.failures.Take(276)) return *failure;
    std::lock_guard<std::mutex> lock(state.mutex);
    RDD* previous = nullptr;
    for (const ListedDevice& listed : state.devices) {
        // The record has its own copy of the name, so it stays valid when the devices are
        // replaced.
        auto* name = new char16_t[listed.device.name.size() + 1];
        std::copy(listed.device.name.begin(), listed.device.name.end(), name);
        name[listed.device.name.size()] = u'\0';
        // Both name fields point to the same array, which is why Entry280 deletes it only once.
        auto* record = new RDD{name, name, listed.device.on ? 1u : 0u, 0, listed.device.type, nullptr};
        (previous != nullptr ? previous->pNext : *list) = record;
        previous = record;
    }
    return S_OK;
}

// Switches the device that matches both name and type; any state but 0 means on. The registry is
// written even if the device was already in that state. Flight mode does not prevent switching,
// and saveAction is only logged.
HRESULT Entry273(const RDD* device, DWORD state, DWORD saveAction) {
    WirelessState& wireless = State();
    // A null device or name is logged as an empty text.
    const std::u16string name = device != nullptr && device->pszDeviceName != nullptr ? device->pszDeviceName : u"";
    wireless.calls.Add(u"switch " + name + u" " + devices::Decimal(state) + u" " + devices::Decimal(saveAction));
    if (const auto failure = wireless.failures.Take(273)) return *failure;
    if (device == nullptr) return E_INVALIDARG;
    std::unique_lock<std::mutex> lock(wireless.mutex);
    const auto found = std::find_if(wireless.devices.begin(), wireless.devices.end(), [&](const ListedDevice& d) {
        return d.device.name == name && d.device.type == device->DeviceType;
    });
    if (found == wireless.devices.end()) return E_INVALIDARG;
    Switch(lock, *found, state != 0);
    return S_OK;
}

// Accepts only records allocated as Entry276 does, with new and new[]. A null list is logged and
// otherwise ignored.
void Entry280(RDD* list) {
    State().calls.Add(u"free");
    while (list != nullptr) {
        // Read before the record is deleted, as it is gone afterwards.
        RDD* next = list->pNext;
        delete[] list->pszDeviceName;
        delete list;
        list = next;
    }
}

// The answer is the reverse of the stored flag: 1 means the radios are allowed, 0 means flight
// mode.
HRESULT Entry277(DWORD* wirelessOn) {
    WirelessState& state = State();
    state.calls.Add(u"flight read");
    if (const auto failure = state.failures.Take(277)) return *failure;
    if (wirelessOn == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(state.mutex);
    *wirelessOn = state.flightMode ? 0 : 1;
    return S_OK;
}

// Takes 0 to enter flight mode and any other value to leave it. With Wi-Fi on and the phone off,
// entering switches only Wi-Fi off and leaving switches only Wi-Fi back on.
HRESULT Entry278(DWORD wirelessOn) {
    WirelessState& state = State();
    state.calls.Add(u"flight set " + devices::Decimal(wirelessOn));
    if (const auto failure = state.failures.Take(278)) return *failure;
    std::unique_lock<std::mutex> lock(state.mutex);
    const bool enter = wirelessOn == 0;
    // Without this return, entering twice would record the devices as off and leaving would bring
    // none back.
    if (enter == state.flightMode) return S_OK;
    // Changed before the devices are switched, so a call that runs while Switch has released the
    // lock already reads the new mode.
    state.flightMode = enter;
    for (ListedDevice& listed : state.devices) {
        if (enter) {
            // Recorded for devices that are off as well, which replaces what an earlier flight
            // left behind.
            listed.onBeforeFlight = listed.device.on;
            if (listed.device.on) Switch(lock, listed, false);
        } else if (listed.onBeforeFlight) {
            // A device that was off before the flight is not touched, so one switched on during
            // the flight stays on.
            Switch(lock, listed, true);
        }
    }
    return S_OK;
}

}  // namespace os_services

namespace bluetooth_utility {

// Stores the mode as given; only the registry value is reduced to its low bits. The write follows
// the end of the lock's block.
int Entry1(DWORD mode) {
    WirelessState& state = State();
    state.calls.Add(u"bluetooth " + devices::Decimal(mode));
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.bluetoothMode = mode;
    }
    PublishBluetooth(mode);
    return 0;
}

}  // namespace bluetooth_utility

// Fills the caller's array with the open connections. The first record must exist with its dwSize
// set, even when nothing is connected, because it is read before the connections are counted.
DWORD RasEnumConnections(RASCONN* connections, DWORD* bytes, DWORD* count) {
    WirelessState& state = State();
    state.calls.Add(u"ras enum");
    if (const auto failure = state.failures.Take(wireless_simulation::kRasEnumConnections)) {
        return static_cast<DWORD>(*failure);
    }
    if (connections == nullptr || bytes == nullptr || count == nullptr) return ERROR_INVALID_PARAMETER;
    if (connections[0].dwSize != sizeof(RASCONN)) return ERROR_INVALID_SIZE;
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto needed = static_cast<DWORD>(state.connections.size() * sizeof(RASCONN));
    // The caller can allocate the size returned here and call again. With no connections the
    // needed size is 0, so this is not reached.
    if (*bytes < needed) {
        *bytes = needed;
        return ERROR_BUFFER_TOO_SMALL;
    }
    for (std::size_t i = 0; i < state.connections.size(); ++i) {
        RASCONN& record = connections[i];
        record = RASCONN{sizeof(RASCONN), state.connections[i].first, {}};
        const std::u16string& name = state.connections[i].second.entryName;
        // The record was zeroed just before, so only the characters are copied; names are cut to
        // 20.
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 20), record.szEntryName);
    }
    *count = static_cast<DWORD>(state.connections.size());
    return 0;
}

// A null status gets the same error as one with the wrong dwSize. A listed connection is reported
// with zeros in the two number fields after the size, and its device type cut to 16 characters.
DWORD RasGetConnectStatus(HRASCONN connection, RASCONNSTATUS* status) {
    WirelessState& state = State();
    state.calls.Add(u"ras status " + devices::Decimal(connection));
    if (const auto failure = state.failures.Take(wireless_simulation::kRasGetConnectStatus)) {
        return static_cast<DWORD>(*failure);
    }
    if (status == nullptr || status->dwSize != sizeof(RASCONNSTATUS)) return ERROR_INVALID_SIZE;
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const auto& [handle, record] : state.connections) {
        if (handle == connection) {
            *status = RASCONNSTATUS{sizeof(RASCONNSTATUS), 0, 0, {}, {}};
            std::copy_n(record.deviceType.begin(), std::min<std::size_t>(record.deviceType.size(), 16),
                        status->szDeviceType);
            return 0;
        }
    }
    return ERROR_INVALID_HANDLE_RAS;
}

// Removes the connection, so a second hang-up of the same handle is refused.
DWORD RasHangUp(HRASCONN connection) {
    WirelessState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = std::find_if(state.connections.begin(), state.connections.end(),
                                    [connection](const auto& entry) { return entry.first == connection; });
    if (found == state.connections.end()) return ERROR_INVALID_HANDLE_RAS;
    // Logged only once the connection is found, since the line carries its name, and before erase
    // makes the iterator invalid.
    state.calls.Add(u"ras hang up " + found->second.entryName);
    state.connections.erase(found);
    return 0;
}

namespace wireless_simulation {

// Replaces the list and publishes each new device. The new devices have no memory of an earlier
// flight, so leaving flight mode does not switch them on. Registry bits of types missing from the
// new list stay as they were.
void SetDevices(const std::vector<Device>& devices) {
    WirelessState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.devices.clear();
        for (const Device& device : devices) state.devices.push_back({device, false});
    }
    for (const Device& device : devices) PublishDevice(device);
}

std::vector<Device> Devices() {
    WirelessState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<Device> devices;
    for (const ListedDevice& listed : state.devices) devices.push_back(listed.device);
    return devices;
}

// Sets only the flag: no device is switched and nothing is recorded, unlike Entry278.
void SetFlightMode(bool on) {
    WirelessState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.flightMode = on;
}

bool InFlightMode() {
    WirelessState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.flightMode;
}

DWORD BluetoothMode() {
    WirelessState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.bluetoothMode;
}

// Handles keep rising from one list to the next: two connections set twice get 1 and 2, then 3 and
// 4. A handle from the replaced list is therefore not found any more.
void SetConnections(const std::vector<Connection>& connections) {
    WirelessState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.connections.clear();
    for (const Connection& connection : connections) {
        state.connections.emplace_back(state.nextConnection++, connection);
    }
}

std::vector<std::u16string> OpenConnections() {
    WirelessState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<std::u16string> names;
    for (const auto& entry : state.connections) names.push_back(entry.second.entryName);
    return names;
}

std::vector<std::u16string> Calls() { return State().calls.Calls(); }

// The entry is the number that the call passes to Take, such as 276, or one of the constants for
// the two RAS calls. nth counts from 1, the very next call.
void FailEntry(int entry, HRESULT code, int nth) { State().failures.Inject(entry, code, nth); }

// The registry values and the next connection handle are not reset.
void Reset() {
    WirelessState& state = State();
    state.calls.Clear();
    state.failures.Clear();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.devices.clear();
    state.connections.clear();
    state.flightMode = false;
    state.bluetoothMode = 0;
}

}  // namespace wireless_simulation
}  // namespace platform
