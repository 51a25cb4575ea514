/*
 * Turns percentages, an on/off switch and a profile into wave volume, sound type and control-panel
 * registry values. Both volume setters pass their input through ClampPercent first, because
 * ChannelVolume and NibbleLevel rely on 0..100. ApplyRingVolume and ResetSoundToNormal end in
 * ApplyProfileSound, the one place that sets the sound type. Nothing is cached here: the state
 * lives in the platform and under HKCU.
 */
#include "SoundOperations.h"

#include "Converters.h"

#include "Registry/RegistryKey.h"
#include "platform/Registry.h"
#include "platform/ShellSound.h"

#include <algorithm>
#include <cstdint>

namespace Parvel::Services {
namespace {

using platform::DWORD;

constexpr const char16_t* kShellOverrides = u"ControlPanel\\Notifications\\ShellOverrides";
constexpr const char16_t* kRingCategory = u"ControlPanel\\SoundCategories\\Ring";
constexpr const char16_t* kNotifications = u"ControlPanel\\Notifications";
constexpr DWORD kSoundEvent = 0;
// Names of sub-keys are read up to this many units.
constexpr DWORD kSubKeyNameCapacity = 256;

// The notification classes whose sounds the event-sound switch turns on.
constexpr const char16_t* kShellSoundClasses[] = {
    u"{F55615D6-D29E-4db8-8C75-98125D1A7253}", u"{DDBD3B44-80B0-4b24-9DC4-839FEA6E559E}",
    u"{A877D661-239C-47a7-9304-0D347F580408}", u"{A877D65B-239C-47a7-9304-0D347F580408}",
    u"{15F11F90-8A5F-454c-89FC-BA9B7AAB0CAD}",
};

// Control-panel DWORDs under HKCU: an absent value reads 0.
DWORD ReadUserDword(const Bstrlib::BString& path, const char16_t* name) {
    RegistryKey key(platform::HKEY_CURRENT_USER, path);
    DWORD value = 0;
    key.GetDWORDValue(name, value);
    return value;
}

void WriteUserDword(const Bstrlib::BString& path, const char16_t* name, DWORD value) {
    RegistryKey key(platform::HKEY_CURRENT_USER, path);
    key.SetDWORDValue(name, value);
}

// Writes back the whole value so that the other bits survive: 6 becomes 7 when switched on, and 7
// becomes 6 when switched off.
void SetOptionsBit(const Bstrlib::BString& notificationClass, bool on) {
    Bstrlib::BString path(kNotifications);
    path += u"\\";
    path += notificationClass;
    const DWORD options = ReadUserDword(path, u"Options");
    WriteUserDword(path, u"Options", on ? (options | 1u) : (options & ~1u));
}

}  // namespace

// The cast comes before the clamp: 150 gives 100, but a value above INT_MAX turns negative and
// gives 0.
int ClampPercent(unsigned percent) { return std::clamp(static_cast<int>(percent), 0, 100); }

DWORD ChannelVolume(int percent) {
    return static_cast<DWORD>(static_cast<double>(static_cast<float>(percent)) * 0.01 * 65535.0);
}

DWORD NibbleLevel(int percent) {
    // The factor lies just above 15/100, so 100 reaches 15.0015 and truncates to 15, while 50
    // gives 7 and the result 0x77777777.
    auto level = static_cast<DWORD>(percent * 0.15001500150015);
    level = std::min<DWORD>(level, 15);
    // 1 to 6 percent truncate to 0 and are raised to 1, so that only 0 percent yields level 0.
    if (level == 0 && percent > 0) level = 1;
    return level * 0x11111111u;
}

std::optional<DWORD> QuerySoundType() {
    platform::SNDFILEINFO info{};
    if (platform::shell_library::Entry390(kSoundEvent, &info) < 0) return std::nullopt;
    return info.sstType;
}

void ApplySystemVolume(const unsigned& percent) {
    const int p = ClampPercent(percent);
    const DWORD channel = ChannelVolume(p);
    // The low word is the left channel and the high word the right; a channel is at most 65535, so
    // the two halves cannot overlap.
    platform::waveOutSetVolume(0, channel | (channel << 16));
    WriteUserDword(kShellOverrides, u"SavedVolume", NibbleLevel(p));
}

void ApplyRingVolume(const unsigned& percent) {
    const int p = ClampPercent(percent);
    // Steps of 20 percent, with 1 as the least audible step: 1 to 39 give 1, 40 gives 2 and 100
    // gives 5.
    const DWORD initial = p == 0 ? 0 : (p < 20 ? 1 : static_cast<DWORD>(p / 20));
    WriteUserDword(kRingCategory, u"InitVol", initial);
    WriteUserDword(kShellOverrides, u"SavedRingerVolume", NibbleLevel(p));
    if (p > 0) ApplyProfileSound(Profile::Normal);
}

unsigned ReadRingVolume(const DWORD& stored) {
    const unsigned percent = converters::VolumeToPercent(stored);
    return percent != 0 ? percent : ReadUserDword(kRingCategory, u"InitVol") * 20;
}

void ApplyEventSounds(const bool& on) {
    if (on) {
        for (const char16_t* notificationClass : kShellSoundClasses) SetOptionsBit(notificationClass, true);
        return;
    }
    platform::HKEY notifications = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, kNotifications, &notifications) != platform::ERROR_SUCCESS) {
        return;
    }
    DWORD count = 0;
    platform::RegQueryInfoKey(notifications, &count, nullptr, nullptr, nullptr, nullptr);
    for (DWORD index = 0; index < count; ++index) {
        char16_t name[kSubKeyNameCapacity + 1] = {};
        // Reset on each pass, because the call replaces it with the length of the name it read. A
        // longer name makes the call fail, and that sub-key is skipped.
        DWORD length = kSubKeyNameCapacity + 1;
        if (platform::RegEnumKeyEx(notifications, index, name, &length) == platform::ERROR_SUCCESS) {
            SetOptionsBit(Bstrlib::BString(name), false);
        }
    }
    platform::RegCloseKey(notifications);
}

void ApplyProfileSound(const Profile::Value& profile) {
    if (profile == Profile::Automatic) return;
    const DWORD wanted = profile == Profile::Silent    ? platform::kSoundTypeNone
                         : profile == Profile::Vibrate ? platform::kSoundTypeVibrate
                                                       : platform::kSoundTypeOn;
    const std::optional<DWORD> current = QuerySoundType();
    // A failed query also ends here, so the sound type is set only when the current one is known.
    if (!current || *current == wanted) return;
    platform::SNDFILEINFO info{};
    info.sstType = wanted;
    platform::shell_library::Entry389(kSoundEvent, &info, 0);
}

void ResetSoundToNormal(const RingModeType::Value&) { ApplyProfileSound(Profile::Normal); }

}  // namespace Parvel::Services
