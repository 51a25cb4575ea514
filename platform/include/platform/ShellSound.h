#pragma once
// The shell's sound setting of sound events (entries 390 and 389), the list of sound files the phone offers for
// them (entry 388) and the wave output volume. The stand-in keeps one setting and one file list for each of the
// events 0 and 1 and plays nothing: it records every call, and a wave volume is remembered, never applied to
// the host's audio. Thread-safe.

#include "platform/Errors.h"
#include "platform/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The sound setting record, 1044 bytes.
struct SNDFILEINFO {
    char16_t szPathName[260];
    char16_t szDisplayName[260];
    DWORD sstType;  // 0 on, 1 a sound file, 2 vibrate, 3 none; other values are kept as given
};

constexpr DWORD kSoundTypeOn = 0;
constexpr DWORD kSoundTypeFile = 1;
constexpr DWORD kSoundTypeVibrate = 2;
constexpr DWORD kSoundTypeNone = 3;

using HWAVEOUT = std::uintptr_t;
using MMRESULT = UINT;
constexpr MMRESULT MMSYSERR_NOERROR = 0;

// Every location the sound files may come from (entry 388).
constexpr DWORD kAllSoundLocations = 0xFFFFFFFFu;

namespace shell_library {

// The sound files offered for sound event 0 or 1: a new array of *count records to *list (LocalFree releases
// it; null with a count of 0 when there are none); E_INVALIDARG for another event or a null output. The
// locations are recorded and otherwise ignored.
HRESULT Entry388(DWORD soundEvent, DWORD locations, SNDFILEINFO** list, int* count);

// Reads the setting of sound event 0 or 1 into the record; E_INVALIDARG for another event or no record.
HRESULT Entry390(DWORD soundEvent, SNDFILEINFO* info);
// Replaces the setting of sound event 0 or 1.
HRESULT Entry389(DWORD soundEvent, const SNDFILEINFO* info, DWORD flags);

}  // namespace shell_library

// Remembers the volume of wave device 0 (left channel in the low 16 bits, right in the high ones).
MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume);

namespace shell_sound_simulation {

struct SoundSetting {
    std::u16string path;
    std::u16string name;
    DWORD type = kSoundTypeOn;
};

void SetSoundSetting(DWORD soundEvent, const SoundSetting& setting);
SoundSetting GetSoundSetting(DWORD soundEvent);
// The entries that entry 388 lists for the event, in this order.
void SetSoundFiles(DWORD soundEvent, const std::vector<SoundSetting>& files);
// Offers every ".wav" file of a device folder (ordered by name) as a sound file of both events, named by its
// file name without the extension, as the device lists the ring tones it finds in its tones folder. A missing
// or empty folder offers none.
void OfferSoundFilesOfFolder(std::u16string_view folder);
// The last volume given to waveOutSetVolume (0xFFFFFFFF until one is).
DWORD WaveVolume();
// "list <event> 0x<locations>", "query <event>", "set <event> <type> <flags>", "wave <device> 0x<volume>",
// one line each, oldest first.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
// The nth next call of entry 388, 390 or 389 fails with `code` (a list or query then leaves its outputs alone).
void FailEntry(int entry, HRESULT code, int nth = 1);
// Back to the start: both events on without a file, no sound files, the volume full, no calls, no failures.
void Reset();

}  // namespace shell_sound_simulation

}  // namespace platform
