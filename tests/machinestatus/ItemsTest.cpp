// The machine status items: every item read from the seeded phone against a golden list, and the Parts'
// conversions in both directions, refused values included.

#include "MachineStatus.h"
#include "MachineStatusFixture.h"

#include "kit/MachineProfile.h"
#include "kit/TraceCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Parvel::Services;
using namespace platform;

// Reads machine status items as text and compares them with expected strings, then writes through
// the items and checks what landed in the registry. The Describe overloads turn each value type
// into a distinct spelling, and ReadAll uses them to collect the whole item list into a map keyed
// by item name. The table tests write one raw value, build a MachineStatus and look up a single
// entry of that map. The write tests go the other way, from SetValue to the stored number or text,
// and cover refused and read-only items as well.
std::string Describe(unsigned value) { return std::to_string(value); }
std::string Describe(unsigned char value) { return std::to_string(static_cast<unsigned>(value)); }
std::string Describe(bool value) { return value ? "true" : "false"; }
// The leading # keeps enums apart from plain numbers, so an item whose type changes from an enum
// to an unsigned fails even when the number stays the same. The enable_if leaves numbers, bools
// and class types to their own overloads.
template <class Enum, std::enable_if_t<std::is_enum_v<Enum>, int> = 0>
std::string Describe(Enum value) {
    return "#" + std::to_string(static_cast<int>(value));
}
std::string Describe(const Bstrlib::BString& text) {
    std::string narrow;
    // Each unit is cut down to a char, which is lossless for plain ASCII; expected strings have to
    // stay within it.
    for (std::int32_t i = 0; i < text.length(); ++i) narrow.push_back(static_cast<char>(text.data()[i]));
    return "\"" + narrow + "\"";
}
std::string Describe(const Time& time) {
    const SYSTEMTIME& t = time.GetSystemTime();
    std::ostringstream text;
    // Numbers are not padded, so ten o'clock is written 10:0 and an empty time is 0-0-0 0:0.
    // Seconds are left out and cannot make a test fail.
    text << t.wYear << "-" << t.wMonth << "-" << t.wDay << " " << t.wHour << ":" << t.wMinute;
    return text.str();
}
std::string Describe(const ondrel::Color& color) {
    return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
           std::to_string(color.a);
}

std::map<std::string, std::string> ReadAll(MachineStatus& status) {
    std::map<std::string, std::string> read;
// The item list expands this once per item, with the item's name as the key. A new item is
// therefore read without an edit here, as long as some Describe overload takes its type.
#define PARVEL_READ_ITEM(kind, name, ...) read[#name] = Describe(status.name.GetValue());
    PARVEL_MACHINE_STATUS_ITEMS(PARVEL_READ_ITEM)
#undef PARVEL_READ_ITEM
    return read;
}

class ItemsTest : public machinetest::MachineStatusFixture {};

TEST_F(ItemsTest, EveryItemReadsTheSeededPhone) {
    testkit::SeedMachineStatusProfile();
    MachineStatus status;
    // The values are spelled as Describe writes them: # for an enum, inner quotes for text, a bare
    // 1 for a number and true for a bool. TimeZone is an unsigned holding a negative offset:
    // 4294967236 is 2^32 - 60, that is -60.
    const std::map<std::string, std::string> golden = {
        {"SystemVolume", "100"}, {"RingVolume", "49"}, {"ScreenVolume", "#2"}, {"KeyboardVolume", "#3"},
        {"EventSoundsOn", "true"}, {"RingMode", "#3"}, {"CurrentRingtonePath", "\"\\Windows\\ring.wav\""},
        {"ActiveProfile", "#2"}, {"DisplayRotation", "90"}, {"MissedCalls", "3"},
        {"MobileOperator", "\"Operator\""}, {"SignalStrength", "75"}, {"PhoneRadioOn", "false"},
        {"IncomingCallRequest", "true"}, {"OutgoingCallRequest", "true"}, {"AvailableNetwork", "#7"},
        {"ConnectedNetwork", "#7"}, {"DataRadioOn", "false"}, {"Cradled", "true"}, {"CameraPresent", "true"},
        {"CameraActive", "false"}, {"WifiOn", "true"}, {"WifiConnected", "true"}, {"BluetoothPresent", "true"},
        {"BluetoothStatus", "#3"}, {"FlightModeOff", "true"}, {"BatteryLife", "80"}, {"BatteryCharging", "true"},
        {"EmailUnread", "4"}, {"SMSUnread", "2"}, {"MMSUnread", "1"}, {"VoicemailUnread", "5"},
        {"KeyboardPresent", "true"}, {"CurrentTime", "2024-3-4 10:0"}, {"TimeZone", "4294967236"},
        {"TwentyFourHourTime", "1"}, {"AlarmOn_0", "true"}, {"AlarmOn_1", "false"}, {"AlarmOn_2", "true"},
        {"AlarmTime_0", "0-0-0 7:30"}, {"AlarmTime_1", "0-0-0 10:0"}, {"AlarmTime_2", "0-0-0 0:0"},
        {"AlarmDays_0", "31"}, {"AlarmDays_1", "96"}, {"AlarmDays_2", "64"},
        {"AllDayAppointmentSubject", "\"Holiday\""}, {"AllDayAppointmentLocation", "\"Beach\""},
        {"AllDayAppointmentBusyStatus", "#3"}, {"CurrentAppointmentSubject", "\"Review\""},
        {"CurrentAppointmentLocation", "\"Room 4\""}, {"CurrentAppointmentStartTime", "2024-3-4 9:0"},
        {"CurrentAppointmentEndTime", "2024-3-4 10:0"}, {"CurrentAppointmentBusyStatus", "#1"},
        {"NextAppointmentSubject", "\"Lunch\""}, {"NextAppointmentLocation", "\"Cafe\""},
        {"NextAppointmentStartTime", "2024-3-4 12:0"}, {"NextAppointmentEndTime", "0-0-0 0:0"},
        {"VersionNumber", "\"1.2.3\""}, {"UpdateState", "2"}, {"DoNotShowInstallDialogOnLoad", "1"},
        {"DoNotShowDownloadDialogOnLoad", "0"}, {"Synchronizing", "false"},
        {"HomeBackgroundPath", "\"\\My Documents\\bg.jpg\""}, {"CachedBackgroundPath", "\"\\Cache\\bg.png\""},
        {"PushMailOn", "true"}, {"SyncConfigured", "true"}, {"HomeLSKText", "\"Start\""},
        {"HomeLSKPath", "\"\\Windows\\start.exe\""}, {"HomeLSKArguments", "\"-home\""},
        {"HomeRSKText", "\"Contacts\""}, {"HomeRSKPath", "\"\\Windows\\contacts.exe\""},
        {"HomeRSKArguments", "\"-all\""}, {"LandscapeMenuLSKText", "\"Menu\""},
        {"LandscapeMenuLSKPath", "\"\\Windows\\menu.exe\""}, {"LandscapeMenuLSKArguments", "\"-wide\""},
        {"LandscapeMenuRSKText", "\"Back\""}, {"LandscapeMenuRSKPath", "\"\\Windows\\back.exe\""},
        {"LandscapeMenuRSKArguments", "\"-last\""}, {"Locale", "\"en-us\""}, {"DoNotShowWireless", "1"},
        {"FadeColor", "16,32,48,128"}, {"FenwarHomeZone", "2"}, {"FenwarHomeZoneString", "\"City\""},
        {"QuorrelAndVexoHomeZone", "1"}, {"QuorrelAndVexoHomeZoneString", "\"Home zone\""},
        {"MoviNandFolder", "\"\\Storage\""}, {"IsSlideOut", "1"}, {"BrisquelBrowser", "\"browser.exe\""},
        {"BrisquelUrlPath", "\"http://example.com/\""}, {"HideInternetBannerUrl", "false"},
        {"CameraSensorType", "2"}, {"NotShowVoicemail", "true"}, {"PublicModeSetting", "0"},
        {"RoamingStatus", "true"}, {"NoServiceStatus", "false"}, {"QuintelUnread", "7"}, {"IsArcMsgAdded", "true"},
    };
    // Comparing the counts first, and stopping on a mismatch, makes an item added without a golden
    // entry show up as a wrong count instead of a long map difference.
    ASSERT_EQ(golden.size(), MachineStatus::kItemCount);
    EXPECT_EQ(ReadAll(status), golden);
}

TEST_F(ItemsTest, AnEmptyPhoneReadsTheDefaults) {
    // Nothing is seeded, so these are the values a getter gives when its registry value is
    // missing. GetExists is what tells such a default from a stored value.
    MachineStatus status;
    const std::map<std::string, std::string> read = ReadAll(status);
    EXPECT_EQ(read.at("FadeColor"), "0,0,255,0");
    EXPECT_EQ(read.at("CurrentAppointmentStartTime"), "0-0-0 0:0");
    EXPECT_EQ(read.at("IsArcMsgAdded"), "false");
    EXPECT_EQ(read.at("ScreenVolume"), "#1") << "Mute, never None";
    EXPECT_EQ(read.at("RingMode"), "#0");
    EXPECT_EQ(read.at("AlarmDays_0"), "0");
    EXPECT_FALSE(status.SystemVolume.GetExists());
}

TEST_F(ItemsTest, StoredValuesReadThroughTheirConverters) {
    struct Case {
        const char16_t* path;
        const char16_t* name;
        DWORD stored;
        std::string item;
        std::string expected;
    };
    // The volume rows pin the rounding: 0x8000 is 32768, and 32768 * 100 / 65535 gives 50, while
    // 0x7FFF gives 49.998 and is cut to 49. The screen rows show that 0x10000 has a meaning of its
    // own: alone it reads as #1, the same as an empty phone, and together with 2 it reads as #3.
    const Case cases[] = {
        {u"ControlPanel\\Volume", u"Volume", 0xFFFFFFFF, "SystemVolume", "100"},
        {u"ControlPanel\\Volume", u"Volume", 0x8000, "SystemVolume", "50"},
        {u"ControlPanel\\Volume", u"Volume", 0x7FFF, "SystemVolume", "49"},
        {u"ControlPanel\\Volume", u"Screen", 0x10000, "ScreenVolume", "#1"},
        {u"ControlPanel\\Volume", u"Screen", 0x3, "ScreenVolume", "#2"},
        {u"ControlPanel\\Volume", u"Screen", 0x10002, "ScreenVolume", "#3"},
    };
    for (const Case& c : cases) {
        // A failed write would leave the previous row's number in place and make the next check
        // misleading, so the test stops here.
        ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, c.path, c.name, c.stored), ERROR_SUCCESS);
        // A new MachineStatus per row keeps the result independent of whether a change notice has
        // reached an older object.
        MachineStatus status;
        EXPECT_EQ(ReadAll(status).at(c.item), c.expected) << c.item << " over " << c.stored;
    }
    struct MachineCase {
        const char16_t* path;
        const char16_t* name;
        DWORD stored;
        std::string item;
        std::string expected;
    };
    // These rows live under HKEY_LOCAL_MACHINE, which is why they have a loop of their own. 0x41
    // has two bits set yet yields the single answer #8, so that row fixes how a mixed mask is
    // resolved.
    const MachineCase machine[] = {
        {u"System\\State\\Phone", u"Cellular System Available", 0x41, "AvailableNetwork", "#8"},
        {u"System\\State\\Phone", u"Cellular System Available", 0x80000000, "AvailableNetwork", "#1"},
        {u"System\\State\\Phone", u"Cellular System Available", 0, "ConnectedNetwork", "#0"},
        {u"System\\State\\Phone", u"Cellular System Available", 0x2, "ConnectedNetwork", "#4"},
        {u"System\\State\\Hardware", u"Bluetooth", 6, "BluetoothStatus", "#0"},
        {u"System\\State\\Hardware", u"Bluetooth", 1, "BluetoothStatus", "#2"},
        {u"System\\State\\Hardware", u"Bluetooth", 8, "BluetoothStatus", "#1"},
    };
    for (const MachineCase& c : machine) {
        ASSERT_EQ(SimulateRegistryWrite(HKEY_LOCAL_MACHINE, c.path, c.name, c.stored), ERROR_SUCCESS);
        MachineStatus status;
        EXPECT_EQ(ReadAll(status).at(c.item), c.expected) << c.item << " over " << c.stored;
    }
}

TEST_F(ItemsTest, RingModeFollowsTheSoundType) {
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Script", u"av3w3r");
    MachineStatus status;
    EXPECT_EQ(status.RingMode.GetValue(), RingModeType::Vibrate);
    // The vibrating script is still stored, so Silent can come only from the sound type: it
    // overrides the script.
    shell_sound_simulation::SetSoundSetting(0, {u"", u"", kSoundTypeNone});
    EXPECT_EQ(status.RingMode.GetValue(), RingModeType::Silent);
    // The type goes back to on so that the script decides again; otherwise the result would stay
    // Silent and the upper-case script would not be tested.
    shell_sound_simulation::SetSoundSetting(0, {u"", u"", kSoundTypeOn});
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Script", u"AV3W3R");
    EXPECT_EQ(status.RingMode.GetValue(), RingModeType::None) << "the script comparison is exact";
    // With the query failing there is no sound type to apply, and the getter neither throws nor
    // falls back to Silent.
    shell_sound_simulation::FailEntry(390, E_INVALIDARG);
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Script", u"p");
    EXPECT_EQ(status.RingMode.GetValue(), RingModeType::RingOnce) << "a failed query leaves the script's mode";
}

TEST_F(ItemsTest, WritesStoreTheUnconvertedValue) {
    MachineStatus status;
    struct Volume {
        unsigned written;
        DWORD stored;
        unsigned readBack;
    };
    // 50 becomes 50 * 65535 / 100 = 32767, or 0x7FFF, stored in both halves of the DWORD; reading
    // cuts again, so 50 comes back as 49. 150 is limited to 100. 0xFFFFFFF6 is -10 seen as a
    // signed number and is stored as 0, not limited to 100 like other large values.
    const Volume volumes[] = {{50, 0x7FFF7FFF, 49}, {150, 0xFFFFFFFF, 100}, {0xFFFFFFF6u, 0, 0}, {0, 0, 0}};
    for (const Volume& v : volumes) {
        status.SystemVolume.SetValue(v.written);
        EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume"), v.stored) << v.written;
        EXPECT_EQ(status.SystemVolume.GetValue(), v.readBack) << v.written;
    }

    status.ScreenVolume.SetValue(VolumeLevel::Loud);
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Screen"), 0x10002u);
    status.ScreenVolume.SetValue(VolumeLevel::Soft);
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Screen"), 1u);

    // Four different components reveal any swap: alpha goes into the top byte, followed by red,
    // green and blue.
    status.FadeColor.SetValue(ondrel::Color(1, 2, 3, 4));
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"FadeColor"), 0x04010203u);
    // A stored zero is not read as a colour. The getter turns to the system colour instead, which
    // comes back with an alpha of 0.
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"FadeColor", DWORD{0});
    device_management_simulation::SetSysColor(5, 0x00123456);
    EXPECT_EQ(status.FadeColor.GetValue(), ondrel::Color(0x12, 0x34, 0x56, 0));

    // The starting value has other bits set to show what a switch leaves alone: turning on adds
    // 0x4, so 0xF3 becomes 0xF7.
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Mute", DWORD{0xF3});
    status.EventSoundsOn.SetValue(true);
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Mute"), 0xF7u);
    // Turning off keeps just the low two bits. 0xF7 becomes 0x3, so switching on and off does not
    // bring back the 0xF3 stored before.
    status.EventSoundsOn.SetValue(false);
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Mute"), 0x3u);

    status.PushMailOn.SetValue(true);
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", u"PushMailOn"), 1u);
    status.ActiveProfile.SetValue(Profile::Automatic);
    EXPECT_EQ(Text(HKEY_CURRENT_USER, u"ControlPanel\\Profiles", u"ActiveProfile"), u"Automatic");
    // Lower-case text matches no profile name, and the getter answers Normal instead of failing.
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Profiles", u"ActiveProfile", u"silent");
    EXPECT_EQ(status.ActiveProfile.GetValue(), Profile::Normal) << "the comparison is exact";
}

TEST_F(ItemsTest, RefusedValuesStoreNothingAndRunNoSetter) {
    // Screen, script and sound type get known values first, so that a refused write which still
    // stored something would show as a difference.
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Screen", DWORD{3});
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Script", u"a");
    shell_sound_simulation::SetSoundSetting(0, {u"", u"", kSoundTypeNone});
    MachineStatus status;

    try {
        status.ScreenVolume.SetValue(VolumeLevel::None);
        // ADD_FAILURE records the failure without throwing, so the handler below does not swallow
        // it. It is reached only if SetValue returns.
        ADD_FAILURE() << "None was accepted";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unexpected VolumeLevel value");
    }
    EXPECT_EQ(Dword(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Screen"), 3u);

    try {
        status.RingMode.SetValue(RingModeType::None);
        ADD_FAILURE() << "None was accepted";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unexpected RingModeType value");
    }
    EXPECT_EQ(Text(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Script"), u"a");
    // RingMode writes to two places, the script and the sound type. The refusal has to come before
    // both, or the phone would be left with one changed and the other not.
    EXPECT_EQ(shell_sound_simulation::GetSoundSetting(0).type, kSoundTypeNone) << "the setter did not run";

    // An accepted value changes the script and the type together, which shows that the two checks
    // above would have noticed a setter that ran.
    status.RingMode.SetValue(RingModeType::VibrateThenRing);
    EXPECT_EQ(Text(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Script"), u"v3w3apw3r");
    EXPECT_EQ(shell_sound_simulation::GetSoundSetting(0).type, kSoundTypeOn);
}

TEST_F(ItemsTest, ReadOnlyItemsStoreNothing) {
    MachineStatus status;
    // The capture starts after status is built, so its lines come from the two writes alone.
    TraceCapture trace;
    status.MobileOperator.SetValue(u"Other");
    status.BatteryLife.SetValue(7);
    EXPECT_FALSE(status.MobileOperator.GetExists());
    EXPECT_FALSE(status.BatteryLife.GetExists());
    // The report does not name the item, so both writes give the same line. The position at its
    // end is part of the compared text, and the write returns to the caller after tracing.
    const std::string report = "ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - _unconverter != NULL || _setter != NULL "
                               "in services\\machine_status\\registryvalue at line 170";
    EXPECT_EQ(trace.Lines(), std::vector<std::string>({report, report})) << "through the engine's assertion trace";
}

}  // namespace
