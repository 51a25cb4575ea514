// Radio and flight-mode operations over the simulated wireless devices, dial-up connections and radio.

#include "MachineStatus.h"
#include "MachineStatusFixture.h"
#include "RadioOperations.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Parvel::Services;
using namespace platform;
using wireless_simulation::Device;

// Runs the radio operations, both as free functions and through MachineStatus items, against
// simulated devices that log each call. The tests set up a device or connection list, perform one
// switch and then compare the log, the device states and what the items read back. Failures are
// armed on a simulated entry beforehand and compared by the text of the exception they cause.
constexpr const char16_t* kBuiltInWifi = u"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\TNETWLN1";

std::vector<std::u16string> Switches() {
    std::vector<std::u16string> switches;
    // The log also holds other calls, such as the final free. rfind with position 0 tests for the
    // prefix at the start of the text only. In "switch Phone 0 1" the first number is the
    // requested state.
    for (const std::u16string& call : wireless_simulation::Calls()) {
        if (call.rfind(u"switch ", 0) == 0) switches.push_back(call);
    }
    return switches;
}

template <class Action>
std::string FailureText(Action action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no failure)";
}

class RadioTest : public machinetest::MachineStatusFixture {};

TEST_F(RadioTest, PhoneRadioSwitchesOnlyWhatDiffers) {
    // The Wi-Fi device is on as well, so the single switch of Phone below also shows that devices
    // of another type are left alone.
    wireless_simulation::SetDevices({{u"Phone", kRadioDevicePhone, true}, {u"WLAN", kRadioDeviceWifi, true}});
    EXPECT_EQ(SetRadioDeviceState(true, kRadioDevicePhone, std::nullopt), S_OK);
    EXPECT_TRUE(Switches().empty()) << "already on";

    SetPhoneRadio(false);
    EXPECT_EQ(Switches(), std::vector<std::u16string>{u"switch Phone 0 1"});
    MachineStatus status;
    EXPECT_FALSE(status.PhoneRadioOn.GetValue()) << "the state value reports it";
    // The device list handed out by the simulation must be given back, and the free comes after
    // the last use of it.
    EXPECT_EQ(wireless_simulation::Calls().back(), u"free");
}

TEST_F(RadioTest, WifiUsesTheConfiguredOrTheBuiltInAdapterName) {
    // Both adapters are off and of the same type, so the name alone decides which one is switched.
    wireless_simulation::SetDevices({{kBuiltInWifi, kRadioDeviceWifi, false}, {u"Other", kRadioDeviceWifi, false}});
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Vantrel\\WLAN", u"DeviceName", u"");
    SetWifiRadio(true);
    EXPECT_EQ(Switches(), std::vector<std::u16string>{std::u16string(u"switch ") + kBuiltInWifi + u" 1 1"});

    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Vantrel\\WLAN", u"DeviceName", u"Other");
    SetWifiRadio(true);
    EXPECT_EQ(Switches().back(), u"switch Other 1 1");
}

TEST_F(RadioTest, FailuresThrowOneTextForBothDirections) {
    wireless_simulation::SetDevices({{kBuiltInWifi, kRadioDeviceWifi, false}, {u"Phone", kRadioDevicePhone, true}});
    wireless_simulation::FailEntry(273, E_INVALIDARG);
    EXPECT_EQ(FailureText([] { SetWifiRadio(true); }), "Failed to turn the wifi radio off.");
    wireless_simulation::FailEntry(276, E_INVALIDARG);
    EXPECT_EQ(FailureText([] { SetPhoneRadio(true); }), "Failed to turn the phone radio off.");
    wireless_simulation::FailEntry(278, E_INVALIDARG);
    EXPECT_EQ(FailureText([] { SetFlightMode(false); }), "Failed to enter or leave fight mode.");
    wireless_simulation::FailEntry(277, E_INVALIDARG);
    EXPECT_EQ(FailureText([] { ReadFlightModeOff(0); }), "Failed to get the flight mode state.");
}

TEST_F(RadioTest, FlightModeSwitchesTheRadiosOffAndBack) {
    // The three radios start in different states so that leaving flight mode can be told apart
    // from turning everything on.
    wireless_simulation::SetDevices({{kBuiltInWifi, kRadioDeviceWifi, true}, {u"Phone", kRadioDevicePhone, true},
                                     {u"BT", kRadioDeviceBluetooth, false}});
    MachineStatus status;
    EXPECT_TRUE(status.FlightModeOff.GetValue());
    // The item is worded the other way round: false means flight mode is entered, true that it is
    // left.
    status.FlightModeOff.SetValue(false);
    EXPECT_FALSE(status.FlightModeOff.GetValue());
    EXPECT_FALSE(status.WifiOn.GetValue());
    EXPECT_FALSE(status.PhoneRadioOn.GetValue());
    status.FlightModeOff.SetValue(true);
    EXPECT_TRUE(status.WifiOn.GetValue());
    EXPECT_TRUE(status.PhoneRadioOn.GetValue());
    // Index 2 is BT, off before flight mode. Leaving the mode restores the earlier states, so it
    // must not come on.
    EXPECT_FALSE(wireless_simulation::Devices()[2].on) << "a radio that was off stays off";
    EXPECT_FALSE(status.FlightModeOff.GetExists()) << "the item writes no registry value";
}

TEST_F(RadioTest, DataRadioHangsUpModemsAndAsksTheRadio) {
    // Both the modem and the usbmodem connection are to be closed, while the vpn one stays open.
    wireless_simulation::SetConnections({{u"GPRS", u"modem"}, {u"Office", u"vpn"}, {u"Dial", u"usbmodem"}});
    MachineStatus status;
    status.DataRadioOn.SetValue(true);  // switches data off whatever the value
    EXPECT_EQ(wireless_simulation::OpenConnections(), std::vector<std::u16string>{u"Office"});
    const auto requests = radio_simulation::DevSpecificRequests();
    // The count is asserted before requests[0] is read, which would be out of range on an empty
    // list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (std::vector<BYTE>{0x39, 0x05, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(status.DataRadioOn.GetValue()) << "it reads true while DataServicesDisabled is non-zero";
    // The radio is opened for the request and must be closed again afterwards.
    EXPECT_EQ(radio_simulation::OpenCount(), 0);
}

TEST_F(RadioTest, DataRadioFailures) {
    struct Case {
        bool failOpen;
        HRESULT code;
        bool throws;
    };
    // Failing at the open or at the request makes no difference; the code decides. E_NOTIMPL is
    // accepted quietly, as from a radio without this request, and E_INVALIDARG is thrown.
    const Case cases[] = {{false, E_NOTIMPL, false}, {true, E_NOTIMPL, false}, {false, E_INVALIDARG, true},
                          {true, E_INVALIDARG, true}};
    for (const Case& c : cases) {
        // The previous round hung up the modem, so each round needs a fresh connection for the
        // check at its end to mean anything.
        wireless_simulation::SetConnections({{u"GPRS", u"modem"}});
        if (c.failOpen) {
            radio_simulation::FailOpen(c.code);
        } else {
            radio_simulation::FailDevSpecific(c.code);
        }
        EXPECT_EQ(FailureText([] { TurnDataRadioOff(false); }),
                  c.throws ? "Failed to turn the data radio off." : "(no failure)")
            << c.failOpen << " " << c.code;
        EXPECT_TRUE(wireless_simulation::OpenConnections().empty()) << "the modem is hung up either way";
    }
    wireless_simulation::SetConnections({{u"GPRS", u"modem"}});
    // The enumeration error is not passed on: no exception leaves TurnDataRadioOff, and the
    // connection stays open.
    wireless_simulation::FailEntry(wireless_simulation::kRasEnumConnections, 5);
    TurnDataRadioOff(false);
    EXPECT_EQ(wireless_simulation::OpenConnections().size(), 1u) << "a failed enumeration only skips the hang-up";
}

TEST_F(RadioTest, BluetoothModes) {
    struct Case {
        BluetoothConnectionStatus::Value status;
        DWORD mode;
        BluetoothConnectionStatus::Value reads;
    };
    // The middle column is the mode handed to the device, the last what the item reads afterwards.
    // None and Off both set mode 0, so None is read back as Off.
    const Case cases[] = {
        {BluetoothConnectionStatus::Discoverable, 2, BluetoothConnectionStatus::Discoverable},
        {BluetoothConnectionStatus::Connectable, 1, BluetoothConnectionStatus::Connectable},
        {BluetoothConnectionStatus::None, 0, BluetoothConnectionStatus::Off},
        {BluetoothConnectionStatus::Off, 0, BluetoothConnectionStatus::Off},
    };
    MachineStatus status;
    for (const Case& c : cases) {
        status.BluetoothStatus.SetValue(c.status);
        EXPECT_EQ(wireless_simulation::BluetoothMode(), c.mode) << c.status;
        EXPECT_EQ(status.BluetoothStatus.GetValue(), c.reads) << c.status;
    }
}

}  // namespace
