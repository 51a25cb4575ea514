#pragma once
// The converters (stored value -> what scripts see) and unconverters ((current stored value, new value) -> new
// stored value) of the machine status items. Converters receive the item's default when the value is absent.
// Unconverters that refuse a value throw std::invalid_argument with a fixed text.

#include "MachineStatusTypes.h"
#include "Time.h"

#include "Bstrlib/BString.h"
#include "Registry/BinaryRegistryData.h"
#include "ondrel/Color.h"
#include "platform/Types.h"

namespace Parvel::Services::converters {

using platform::DWORD;

// The first channel's percentage: the low 16 bits scaled in single precision and truncated (0x7FFF gives 49).
unsigned VolumeToPercent(const DWORD& stored);
// A percentage (signed, clamped to 0..100) as the channel value w = p * 0.01 * 65535 in both 16-bit halves.
DWORD PercentToVolume(const DWORD& current, const unsigned& percent);
// Bit 0 Soft; bits 1 and 16 both Loud; otherwise Mute (never None).
VolumeLevel::Value VolumeToLevel(const DWORD& stored);
// Mute 0, Soft 1, Loud 0x10002; any other level throws "Unexpected VolumeLevel value".
DWORD LevelToVolume(const DWORD& current, const VolumeLevel::Value& level);

// The ring script's mode, overridden by the sound type of sound event 0 when it can be read: vibrate makes
// Vibrate, none makes Silent.
RingModeType::Value RingScriptToMode(const Bstrlib::BString& script);
// The ring script of a mode; None or an unknown mode throws "Unexpected RingModeType value".
Bstrlib::BString RingModeToScript(const Bstrlib::BString& current, const RingModeType::Value& mode);

// Exact comparison; anything unknown (also "Normal" and "") is Normal.
Profile::Value ProfileFromText(const Bstrlib::BString& text);
// An unknown profile throws "Unexpected Profile value".
Bstrlib::BString ProfileToText(const Bstrlib::BString& current, const Profile::Value& profile);

NetworkType::Value NetworkTypeFromFlags(const DWORD& flags);
BluetoothConnectionStatus::Value BluetoothStatusFromFlags(const DWORD& flags);
BusyStatus::Value BusyStatusFromValue(const DWORD& stored);

// A signed 16-bit count of minutes after midnight as a time of day with every date field 0; the all-zero time
// for fewer than two bytes.
Time AlarmMinutesToTime(const BinaryRegistryData& data);
// A UTC FILETIME in the first eight bytes, as local time; the all-zero time for fewer than eight bytes.
Time AppointmentTimeToLocal(const BinaryRegistryData& data);
// The current local time, whatever is stored.
Time CurrentLocalTime(const BinaryRegistryData& data);
// Bit 0 of the first 16-bit word; false without data.
bool AlarmFlagOn(const BinaryRegistryData& data);
// The first byte; 0 without data.
unsigned char AlarmDays(const BinaryRegistryData& data);

// 0 becomes the system's window colour; then byte 0 (red) is bits 16-23, green 8-15, blue 0-7, alpha 24-31.
ondrel::Color ColorFromValue(const DWORD& stored);
DWORD ColorToValue(const DWORD& current, const ondrel::Color& color);

// Bit tests of DWORD state values.
template <DWORD Mask>
bool BitSet(const DWORD& stored) {
    return (stored & Mask) != 0;
}
template <DWORD Mask>
bool BitClear(const DWORD& stored) {
    return (stored & Mask) == 0;
}
bool NonZero(const DWORD& stored);
// Bits 16 to 31.
unsigned HighWord(const DWORD& stored);
// 1 when non-zero, else 0 (a number, not a flag).
unsigned OneWhenNonZero(const DWORD& stored);
// 1 for true, 0 for false.
DWORD FlagToDword(const DWORD& current, const bool& on);
// Bit 2 of "Mute": true sets it, false keeps only bits 0 and 1.
DWORD EventSoundsToMute(const DWORD& current, const bool& on);
// Whether the text holds "ARCMSG", compared ignoring case.
bool ContainsArcMessage(const Bstrlib::BString& text);

}  // namespace Parvel::Services::converters
