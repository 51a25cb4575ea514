/*
 * Holds a registry export as one raw string and loads it into the platform registry, so that code
 * reading the machine's status finds known values. The whole text goes to ImportRegistryText in a
 * single call, and lines the importer hands back as skipped turn into test failures. A key in
 * square brackets applies to the value lines below it until the next bracketed key, so a value
 * moved past a header lands under a different key. Numbers after dword: are hexadecimal, so
 * 0000005a is 90. Backslashes inside quoted values are doubled for the registry format, not for
 * C++: the raw string passes both on.
 */
#include "kit/MachineProfile.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testkit {
namespace {

// Appointments (UTC FILETIMEs, little-endian): 2024-03-04 09:00 = 133540164000000000,
// 10:00 = 133540200000000000, 12:00 = 133540272000000000. Alarm times are signed 16-bit minutes after
// midnight: 0x01C2 = 450 = 07:30, 0x0258 = 600 = 10:00.
constexpr const char kProfile[] = R"(Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\ControlPanel\Sounds\RingTone0]
"Script"="av3w3r"
"Sound"="\\Windows\\ring.wav"

[HKEY_CURRENT_USER\ControlPanel\Volume]
"Volume"=dword:ffffffff
"Ringer"=dword:7fff7fff
"Screen"=dword:00000003
"Key"=dword:00010002
"Mute"=dword:00000007

[HKEY_CURRENT_USER\ControlPanel\Profiles]
"ActiveProfile"="Vibrate"

[HKEY_LOCAL_MACHINE\System\GDI\Rotation]
"Angle"=dword:0000005a

[HKEY_CURRENT_USER\System\State\Phone]
"Missed Call Count"=dword:00000003

[HKEY_LOCAL_MACHINE\System\State\Phone]
"Current Operator Name"="Operator"
"Signal Strength Raw"=dword:0000004b
"Status"=dword:00030210
"Cellular System Available"=dword:00000018
"DataServicesDisabled"=dword:00000000

[HKEY_LOCAL_MACHINE\System\State\Hardware]
"Cradled"=dword:00000001
"Camera"=dword:00000001
"CameraEnabled"=dword:00000000
"WiFi"=dword:00000012
"Bluetooth"=dword:0000000b

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Power\State]
"Wireless"=dword:00000000

[HKEY_LOCAL_MACHINE\System\State\Battery]
"Main"=dword:00500002

[HKEY_CURRENT_USER\System\State\Messages\TotalEmail\Unread]
"Count"=dword:00000004

[HKEY_CURRENT_USER\System\State\Messages\SMS\Unread]
"Count"=dword:00000002

[HKEY_CURRENT_USER\System\State\Messages\MMS\Unread]
"Count"=dword:00000001

[HKEY_CURRENT_USER\System\State\Messages\VMail\Total\Unread]
"Count"=dword:00000005

[HKEY_CURRENT_USER\Software\Microsoft\Shell]
"HasKeyboard"=dword:00000001

[HKEY_LOCAL_MACHINE\System\State\DateTime]
"Time"=hex:00,00,00,00,00,00,00,00
"Timezone Bias"=dword:ffffffc4

[HKEY_LOCAL_MACHINE\nls\Overrides]
"ITime"=dword:00000001

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Clock\0]
"AlarmFlags"=hex:01,00
"AlarmTime"=hex:c2,01
"AlarmDays"=hex:1f

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Clock\1]
"AlarmFlags"=hex:00,00
"AlarmTime"=hex:58,02
"AlarmDays"=hex:60

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Clock\2]
"AlarmFlags"=hex:03,00
"AlarmTime"=hex:1e
"AlarmDays"=hex:40

[HKEY_CURRENT_USER\System\State\Appointments\Event]
"Subject"="Holiday"
"Location"="Beach"
"Busy Status"=dword:00000003

[HKEY_CURRENT_USER\System\State\Appointments\Current]
"Subject"="Review"
"Location"="Room 4"
"Start Time"=hex:00,a8,77,56,12,6e,da,01
"End Time"=hex:00,10,3c,b8,1a,6e,da,01
"Busy Status"=dword:00000002

[HKEY_CURRENT_USER\System\State\Appointments\Next]
"Subject"="Lunch"
"Location"="Cafe"
"Start Time"=hex:00,e0,c4,7b,2b,6e,da,01
"End Time"=hex:01,02

[HKEY_LOCAL_MACHINE\SOFTWARE\Orvo\Parvel\Update]
"UpdateState"=dword:00000002
"NoInstallDlgOnLoad"=dword:00000001
"NoDownloadDlgOnLoad"=dword:00000000

[HKEY_LOCAL_MACHINE\System\State\ActiveSync]
"Synchronizing"=dword:00000000

[HKEY_CURRENT_USER\Software\Orvo\Parvel]
"HomeBackgroundPath"="\\My Documents\\bg.jpg"
"CachedBackgroundPath"="\\Cache\\bg.png"
"PushMailOn"=dword:00000001
"ActiveSyncConfigured"=dword:00000001
"Locale"="en-us"
"DoNotShowWireless"=dword:00000005
"FadeColor"=dword:80102030
"HideInternetBannerUrl"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Orvo\Parvel]
"HomeLSKText"="Start"
"HomeLSKPath"="\\Windows\\start.exe"
"HomeLSKArguments"="-home"
"HomeRSKText"="Contacts"
"HomeRSKPath"="\\Windows\\contacts.exe"
"HomeRSKArguments"="-all"
"LandscapeMenuLSKText"="Menu"
"LandscapeMenuLSKPath"="\\Windows\\menu.exe"
"LandscapeMenuLSKArguments"="-wide"
"LandscapeMenuRSKText"="Back"
"LandscapeMenuRSKPath"="\\Windows\\back.exe"
"LandscapeMenuRSKArguments"="-last"
"NotShowVoicemail"=dword:00000001
"Version"="1.2.3"

[HKEY_CURRENT_USER\ControlPanel\OrvoSTK]
"Enable_IdleModePlugIn"=dword:00000001
"IdleModeText"="Home zone"

[HKEY_LOCAL_MACHINE\Software\Orvo\Dravik]
"Type"=dword:00000002
"Tag"="City"

[HKEY_LOCAL_MACHINE\System\StorageManager\Profiles\moviNAND]
"Folder"="\\Storage"

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Keypad]
"IsSlideOut"=dword:00000001

[HKEY_LOCAL_MACHINE\Software\Orvo\Parvel\Brisquel]
"Browser"="browser.exe"
"UrlPath"="http://example.com/"

[HKEY_LOCAL_MACHINE\Drivers\BuiltIn\Camera]
"SensorType"=dword:00000002

[HKEY_LOCAL_MACHINE\Software\OEM\Keybd]
"PublicModeSetting"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Orvo\Quinset\Parvel]
"FlagNotification"=dword:00000007

[HKEY_CURRENT_USER\System\State\Messages\OtherEmail\Unread]
"Text"="You have arcmsg mail"
)";

}  // namespace

// Has to run inside a gtest test and return void, because ASSERT_TRUE leaves the function with a
// plain return. That return ends only this function: the calling test carries on after a failed
// import unless it checks for a fatal failure itself. Nothing here removes the values again.
void SeedMachineStatusProfile() {
    std::vector<std::string> skipped;
    // A false result stops here, before the loop, so the skipped lines are not listed in that
    // case.
    ASSERT_TRUE(platform::ImportRegistryText(kProfile, &skipped));
    // The import can succeed and still have passed over lines, which would leave a test reading
    // missing values without a hint. ADD_FAILURE does not stop the loop, so two skipped lines give
    // two messages, each quoting its line.
    for (const std::string& line : skipped) ADD_FAILURE() << "profile line skipped: " << line;
}

}  // namespace testkit
