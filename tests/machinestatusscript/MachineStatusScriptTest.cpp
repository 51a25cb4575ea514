// "machine_status_svc" in a fresh state beside the engine's module: value kinds, numbers into unsigned and
// byte values, read-only attributes, handles that outlive their owners, change events, ring tones, settings
// items and their lists, the enumerations and the function.

#include "ScriptState.h"

#include "kit/DebugOutputCapture.h"
#include "kit/MachineProfile.h"
#include "kit/TraceCapture.h"

#include "platform/ShellLibrary.h"
#include "platform/ShellSound.h"
#include "platform/WirelessDevices.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class MachineStatusScriptTest : public msscript::ScriptState {
protected:
    // The profile is seeded and settled before any script runs, so each test starts from the same
    // registry values. The assert also checks that require returns the module's name, and `expect`
    // stays global for the later chunks.
    MachineStatusScriptTest() {
        testkit::SeedMachineStatusProfile();
        ui_.Settle();
        EXPECT_EQ(Run("expect = require 'expect' assert(require 'machine_status_svc' == 'machine_status_svc')"), "");
    }
    // The removal result is set on the simulation and not on this fixture, so it is put back to 0
    // here. Otherwise the -1 from one test would make removals fail in the next.
    ~MachineStatusScriptTest() override { shell_library_simulation::SetNotificationRemoveResult(0); }
};

TEST_F(MachineStatusScriptTest, ValuesReadInTheirScriptForm) {
    // Each value class must reach scripts as its own kind: number, boolean, string, or a typed
    // handle for times and colours. Reading CurrentTime twice gives two different Time objects, so
    // a script cannot compare reads by identity. An unknown member reads as nil and does not
    // raise.
    EXPECT_EQ(Run(R"lua(
        local status = MachineStatus()
        expect.eq(type(status.BatteryLife.Value), "number")
        expect.eq(type(status.WifiOn.Value), "boolean")
        expect.eq(status.WifiOn:GetValue(), status.WifiOn.Value)
        local now = status.CurrentTime.Value
        expect.eq(swig_type(now), "Parvel::Services::Time *")
        assert(not swig_equals(now, status.CurrentTime.Value), "each read is a new Time")
        local colour = status.FadeColor.Value
        expect.eq(swig_type(colour), "ondrel::Color *")
        local profile = status.ActiveProfile.Value
        assert(profile == Profile_Normal or profile == Profile_Silent or profile == Profile_Vibrate or
               profile == Profile_Automatic)
        expect.eq(type(status.DoNotShowWireless.Value), "number")
        expect.eq(type(status.MobileOperator.Value), "string")
        expect.eq(status.Misspelt, nil)
    )lua"), "");
}

TEST_F(MachineStatusScriptTest, NumbersReachUnsignedAndByteValuesByTheirIntegerPart) {
    // Fractions are rounded down before the value becomes unsigned: 2.75 gives 2, while -0.5 gives
    // -1, which wraps to 4294967295 in 32 bits. Both ways of writing, SetValue and assignment to
    // Value, are covered.
    EXPECT_EQ(Run(R"lua(
        local status = MachineStatus()
        status.MissedCalls:SetValue(2.75)
        expect.eq(status.MissedCalls.Value, 2)
        status.MissedCalls.Value = -0.5
        expect.eq(status.MissedCalls.Value, 4294967295)
        status.MissedCalls.Value = 40000
        expect.eq(status.MissedCalls.Value, 40000, "integers cross exactly")
    )lua"), "");
    // Reads the registry directly, so the test does not rely on the script getter to confirm what
    // its own setter stored.
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Missed Call Count"), 40000u);

    // AlarmDays is read-only: the value 300 arrives as 44 and nothing is stored.
    const std::optional<std::u16string> before = Text(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Clock\\0", u"x");
    // Capturing starts before the script runs. Writing a value that has no way back to the
    // registry does not raise in Lua; it leaves one assertion line in the trace and the old value
    // in place.
    TraceCapture trace;
    EXPECT_EQ(Run(R"lua(
        local status = MachineStatus()
        local days = status.AlarmDays_0.Value
        status.AlarmDays_0:SetValue(300)
        expect.eq(status.AlarmDays_0.Value, days)
    )lua"), "");
    // The whole list is compared, so a second trace line would fail the test as well as a missing
    // one.
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - _unconverter != "
                                                      "NULL || _setter != NULL in services\\machine_status\\"
                                                      "registryvalue at line 170"})
        << "the engine's assertion trace";
}

TEST_F(MachineStatusScriptTest, EnumerationValuesOutsideTheirListAreBadArguments) {
    // The methods are called as plain functions with the object passed by hand, so the object is
    // argument 1 and the profile is argument 2. 4 and -1 lie just outside the accepted values and
    // raise, while a named constant is stored and read back.
    EXPECT_EQ(Run(R"lua(
        local status = MachineStatus()
        expect.raises("Invalid argument 2", status.ActiveProfile.SetValue, status.ActiveProfile, 4)
        expect.raises("Invalid argument 2", status.ActiveProfile.SetValue, status.ActiveProfile, -1)
        status.ActiveProfile.Value = Profile_Vibrate
        expect.eq(status.ActiveProfile.Value, Profile_Vibrate)
    )lua"), "");
}

TEST_F(MachineStatusScriptTest, ReadOnlyAttributesRefuseAssignment) {
    // An assignment is a statement and cannot be handed over as a function with arguments, so each
    // one is wrapped in a function for expect.raises. Exists is read last, both as an attribute
    // and through its getter, to show that the refused write changed nothing.
    EXPECT_EQ(Run(R"lua(
        local status = MachineStatus()
        expect.raises("Attempt to set immutable variable: SystemVolume", function() status.SystemVolume = 1 end)
        expect.raises("Attempt to set immutable variable: Exists", function() status.SystemVolume.Exists = true end)
        expect.raises("Attempt to set immutable variable: OnValueChanged",
                      function() status.WifiOn.OnValueChanged = 1 end)
        expect.eq(status.SystemVolume.Exists, true)
        expect.eq(status.SystemVolume:GetExists(), true)
    )lua"), "");
}

TEST_F(MachineStatusScriptTest, NilOrForeignObjectsAreBadArguments) {
    // Methods are fetched from a valid object first and then called with a bad receiver, so the
    // error comes from the argument check and not from indexing nil. Arguments are checked from
    // the left: with 5 as receiver and nil as the second argument, the message names argument 1.
    EXPECT_EQ(Run(R"lua(
        local status = MachineStatus()
        local value = status.WifiOn
        expect.raises("Invalid argument 1", value.GetValue, nil)
        expect.raises("Invalid argument 1", value.GetValue, status)
        expect.raises("Invalid argument 2", status.GetNextAlarm, status, 5)
        expect.raises("Invalid argument 1", status.GetNextAlarm, 5, nil)
        expect.raises("Invalid argument 1", status.IsCurrentAppointmentExpired, nil)
        expect.raises("Invalid argument 2", status.FadeColor.SetValue, status.FadeColor, nil)
        local manager = RingToneManager()
        expect.raises("Invalid argument 2", manager.PlayRingtone, manager, nil)
    )lua"), "");
}

TEST_F(MachineStatusScriptTest, ValueHandlesKeepTheirMachineStatusAlive) {
    // Only the three globals survive this chunk. The MachineStatus, the settings manager and its
    // item collection were held by locals or temporaries, so the collection that follows may
    // finalise them.
    ASSERT_EQ(Run(R"lua(
        local status = MachineStatus()
        battery = status.BatteryLife
        event = status.WifiOn.OnValueChanged
        requirements = SettingsItemManager():GetAllSettingsItems():GetItem(4).Requirements
    )lua"), "");
    // Without this the owners could still be waiting for the collector, and the reads below would
    // pass without proving anything.
    Collect();
    // Each handle is used and not merely checked for existence: a value is read, an event gets a
    // handler and a list is indexed. Index 2 is the last of the three requirements because these
    // lists count from zero.
    EXPECT_EQ(Run(R"lua(
        expect.eq(type(battery.Value), "number")
        event:connect(function() end)
        expect.eq(requirements:size(), 3)
        expect.eq(requirements[2], 0)
    )lua"), "");
}

TEST_F(MachineStatusScriptTest, WifiOnChangedSeesTheRadioSwitch) {
    // The Wi-Fi device starts switched off, so that setting WifiOn to true is a real change and
    // raises the event.
    wireless_simulation::SetDevices(
        {{u"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\TNETWLN1", kRadioDeviceWifi, false}});
    ui_.Settle();
    // `status` and `seen` are globals because the later chunks read them. The handler records the
    // value it sees at the time of the call and not just that it was called.
    ASSERT_EQ(Run(R"lua(
        status = MachineStatus()
        seen = {}
        status.WifiOn.OnValueChanged:connect(function() seen[#seen + 1] = status.WifiOn.Value end)
        status.WifiOn.Value = true
    )lua"), "");
    // The change is reported through the UI thread's work, so the handler's count is checked only
    // after that has settled.
    ui_.Settle();
    EXPECT_EQ(Run("expect.eq(#seen, 1) expect.eq(seen[1], true)"), "");
    // A second MachineStatus gets its own handler and switches the radio off. One switch must now
    // reach the handlers of both objects.
    EXPECT_EQ(Run("local other = MachineStatus() other.WifiOn.OnValueChanged:connect(function() seen[#seen + 1] = 'other' end)"
                  " other.WifiOn.Value = false"),
              "");
    ui_.Settle();
    // One entry from the first switch and two from the second make three. The order in which the
    // two objects report is left open, so 'other' may be second or third.
    EXPECT_EQ(Run("expect.eq(#seen, 3) expect.eq(seen[2] == 'other' or seen[3] == 'other', true)"), "");
}

TEST_F(MachineStatusScriptTest, RequirementListsIndexFromZeroAndRefuseEveryOtherIndex) {
    // Item 1 is the phone, with one requirement, so index 0 is valid while 1 and -1 raise on
    // reading, and 1 also raises on writing: assignment never grows the list. After list[0] = 3
    // and push_back(1) it holds 3,1, so front is 3 and back is 1. On the emptied list, front, back
    // and pop_back raise a script error.
    EXPECT_EQ(Run(R"lua(
        local item = SettingsItemManager():GetAllSettingsItems():GetItem(1)
        expect.eq(item.Type, SettingType_Phone)
        local list = item.Requirements
        expect.eq(list:size(), 1)
        expect.eq(list[0], SettingsRequirements_AirplaneModeOff)
        expect.eq(list:__getitem(0), 0)
        expect.raises("SWIG_IndexError:in vector::__getitem__()", function() return list[1] end)
        expect.raises("SWIG_IndexError:in vector::__getitem__()", function() return list[-1] end)
        expect.raises("SWIG_IndexError:in vector::__setitem__()", function() list[1] = 3 end)
        list[0] = 3
        expect.eq(list:front(), 3)
        list:push_back(1)
        expect.eq(list:back(), 1)
        expect.eq(list:max_size(), 1073741823)
        list:clear()
        expect.eq(list:empty(), true)
        expect.raises("SWIG_IndexError:in vector::pop_back()", list.pop_back, list)
        expect.raises("SWIG_IndexError:in vector::front()", list.front, list)
        expect.raises("SWIG_IndexError:in vector::back()", list.back, list)
        local fresh = SettingsItem()
        expect.eq(fresh.Type, SettingType_NONE)
        expect.eq(fresh.Requirements:size(), 0)
        expect.raises("Attempt to set immutable variable: Type", function() fresh.Type = 2 end)
    )lua"), "");
}

TEST_F(MachineStatusScriptTest, SettingsItemsAndTheirEvents) {
    // Phone and Wi-Fi are both on at the start, so the switch further down has something to
    // change.
    wireless_simulation::SetDevices({{u"Phone", kRadioDevicePhone, true}, {u"WLAN", kRadioDeviceWifi, true}});
    ui_.Settle();
    // `manager` and `changed` are global so that the handler is still connected when the switch
    // comes from outside the script. With five items the valid indices are 0 to 4, so 5 is the
    // nearest one that raises.
    ASSERT_EQ(Run(R"lua(
        manager = SettingsItemManager()
        changed = {}
        manager.OnEnabledChanged:connect(function(type) changed[#changed + 1] = type end)
        expect.eq(manager:GetEnabled(SettingType_WiFi), true)
        expect.eq(manager:GetEnabled(SettingType_DataConnections), false)
        local items = manager:GetAllSettingsItems()
        expect.eq(swig_type(items), "Parvel::Services::CommunicationsSettings::SettingsItemCollection *")
        expect.eq(items:GetCount(), 5)
        expect.raises("vector", items.GetItem, items, 5)
    )lua"), "");
    // This goes past the manager and calls the system entry directly, so the events show that the
    // manager follows changes it did not make itself.
    ASSERT_EQ(os_services::Entry278(0), S_OK);
    ui_.Settle();
    // Each report carries the type of the setting concerned. There are four of them, with Phone
    // first and MicrosoftPush last.
    EXPECT_EQ(Run(R"lua(
        expect.eq(#changed, 4)
        expect.eq(changed[1], SettingType_Phone)
        expect.eq(changed[4], SettingType_MicrosoftPush)
    )lua"), "");
}

TEST_F(MachineStatusScriptTest, RingTonesThroughTheirGenerator) {
    // The entry "On" has no path and is left out, so B moves up to index 1 and the count is 2.
    shell_sound_simulation::SetSoundFiles(1, {{u"\\a.wma", u"A", 1}, {u"", u"On", 0}, {u"\\b.wma", u"B", 1}});
    // A generator works as a data source without a movie, since GetData only needs the collection.
    // One made without a collection reports nil and can be given one later. Assigning a table to
    // DisplayName leaves the name empty and raises nothing. The tone made current is a fresh one
    // with only its path set, not one from the collection.
    EXPECT_EQ(Run(R"lua(
        local manager = RingToneManager()
        local tones = manager:GetAllRingtones()
        expect.eq(tones:GetCount(), 2)
        local second = tones:GetItem(1)
        expect.eq(second.DisplayName, "B")
        expect.eq(second.FilePath, "\\b.wma")
        expect.raises("vector", tones.GetItem, tones, -1)
        local generator = LibraryGeneratorRingTone(tones, nil, "lib", 1)
        expect.eq(generator:GetData(0).DisplayName, "A")
        expect.eq(swig_type(generator.Collection), "ondrel::ICollection< Parvel::Services::Ringtones::RingTone > *")
        expect.eq(swig_type(generator.ItemCreated), "tarnwell::detail::ILuaEvent *")
        generator.ItemCreated:connect(function(tone, item) end)
        local empty = LibraryGeneratorRingTone(nil, nil, "lib", 1)
        expect.eq(empty.Collection, nil)
        empty.Collection = tones
        expect.eq(empty:GetData(1).FilePath, "\\b.wma")
        local fresh = RingTone()
        expect.eq(fresh.DisplayName, "")
        fresh.DisplayName = {}
        expect.eq(fresh.DisplayName, "")
        fresh.FilePath = "\\b.wma"
        manager.CurrentRingtone = fresh
        expect.eq(manager:GetCurrentRingtone().FilePath, "\\b.wma")
    )lua"), "");
    // Checks the simulated sound setting itself, so the assignment must have gone further than the
    // manager's own getter.
    EXPECT_EQ(shell_sound_simulation::GetSoundSetting(1).path, u"\\b.wma");
}

TEST_F(MachineStatusScriptTest, TheFunctionAndTheNotificationRemovals) {
    // Calls recorded by earlier tests are dropped, because the list is compared as a whole at the
    // end.
    shell_library_simulation::ClearCalls();
    testkit::DebugOutputCapture debug;
    EXPECT_EQ(Run(R"lua(
        local status = MachineStatus()
        expect.eq(MachineStatus_GetPhoneNumber(), "")
        expect.eq(status:RemoveMailNotification(), true)
    )lua"), "");
    // From here a removal fails, which the script sees as false and not as an error.
    shell_library_simulation::SetNotificationRemoveResult(-1);
    EXPECT_EQ(Run("expect.eq(MachineStatus():RemoveSMSNotification(), false)"), "");
    // The complete output is compared, so the successful mail removal before it must have written
    // nothing.
    EXPECT_EQ(debug.utf8(), "ERROR: SHNotificationRemove - smsNotify");
    // The failed removal is recorded as well, which gives two calls in the order made: mail first,
    // then SMS. Their identifiers differ only in the eighth digit, A against B.
    EXPECT_EQ(shell_library_simulation::Calls(),
              (std::vector<std::u16string>{u"entry 157 {A877D65A-239C-47A7-9304-0D347F580408} 0",
                                           u"entry 157 {A877D65B-239C-47A7-9304-0D347F580408} 0"}));
}

TEST_F(MachineStatusScriptTest, TheConstants) {
    // The values are spelled out because scripts may depend on the numbers. The
    // SettingsRequirements constants have a gap at 2, and the loop over the globals makes sure
    // that no name with that prefix fills it. An enumeration leaves only its constants behind, so
    // NetworkType itself is nil while the class MachineStatus is not.
    EXPECT_EQ(Run(R"lua(
        expect.eq(NetworkType_HSDPA, 8)
        expect.eq(BluetoothConnectionStatus_Discoverable, 3)
        expect.eq(RingModeType_RingOnce, 7)
        expect.eq(BusyStatus_Tentative, 4)
        expect.eq(SettingsRequirements_CellularRadioOn, 3)
        local count = 0
        for name, value in pairs(_G) do
            if type(value) == "number" and name:find("^SettingsRequirements_") then
                assert(value ~= 2, name)
            end
        end
        expect.eq(MachineStatus ~= nil and NetworkType == nil, true, "enumerations have no constructor")
    )lua"), "");
}

}  // namespace
