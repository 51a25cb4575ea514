#pragma once
// Sound and volume: the setters of the volume, event-sound, ring-mode and profile items, and the ring volume's
// converter. They act on the wave output volume, the sound setting of sound event 0 and the control panel's
// registry values that the platform's own volume and notification screens keep. Failures of the platform's
// sound calls are not reported. No locks: the sound calls are thread-safe one by one.

#include "MachineStatusTypes.h"

#include "platform/Types.h"

#include <optional>

namespace Parvel::Services {

// The percentage as a signed number clamped to 0..100.
int ClampPercent(unsigned percent);
// One channel's wave volume of a clamped percentage: p * 0.01 * 65535 truncated.
platform::DWORD ChannelVolume(int percent);
// The nibble level of a clamped percentage, repeated in all eight 4-bit groups.
platform::DWORD NibbleLevel(int percent);
// The sound type of sound event 0; none when the query fails.
std::optional<platform::DWORD> QuerySoundType();

// Sets the wave volume (both channels) and "SavedVolume".
void ApplySystemVolume(const unsigned& percent);
// Writes "InitVol" and "SavedRingerVolume"; a volume above 0 also turns the sound type on.
void ApplyRingVolume(const unsigned& percent);
// The stored ring volume as a percentage, or "InitVol" times 20 when that reads 0.
unsigned ReadRingVolume(const platform::DWORD& stored);
// On: bit 0 of "Options" of the five notification classes the shell plays; off: of every class.
void ApplyEventSounds(const bool& on);
// The sound type of a profile (Silent none, Vibrate vibrate, otherwise on), set only when it differs;
// Automatic does nothing.
void ApplyProfileSound(const Profile::Value& profile);
// The sound type back on, whatever the mode.
void ResetSoundToNormal(const RingModeType::Value& mode);

}  // namespace Parvel::Services
