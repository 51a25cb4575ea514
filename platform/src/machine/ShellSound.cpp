/*
 * Simulates the shell's sound settings and the wave volume. There are two sound events, 0 and 1,
 * each with a current setting and a list of files on offer. The shell entries convert between
 * these settings and the caller's fixed-size records, while the simulation functions let a test
 * fill the lists, read the results and arm failures. A shell entry logs itself first, then takes
 * an armed failure, and only then checks its arguments, so an armed failure wins over a bad
 * argument.
 */
#include "platform/ShellSound.h"

#include "platform/Files.h"

#include "../devices/CallLog.h"
#include "FailureInjection.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform {
namespace {

// The mutex guards the settings, the files and the volume. The log and the failures are used
// outside it; FailureInjection has a lock of its own.
struct SoundState {
    std::mutex mutex;
    std::array<shell_sound_simulation::SoundSetting, 2> settings;
    std::array<std::vector<shell_sound_simulation::SoundSetting>, 2> files;
    DWORD waveVolume = 0xFFFFFFFFu;
    devices::CallLog calls;
    devices::FailureInjection failures;
};

SoundState& State() {
    static SoundState* const state = new SoundState;
    return *state;
}

// Cuts the text to N - 1 characters and fills the rest with zeros, so the buffer is always
// terminated and keeps no old text. With N = 4, "chime" becomes "chi" and one zero.
template <std::size_t N>
void CopyText(const std::u16string& text, char16_t (&buffer)[N]) {
    const std::size_t count = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), count, buffer);
    std::fill(buffer + count, buffer + N, u'\0');
}

// Stops at the first zero, or after N characters when there is none, so an unterminated buffer is
// not read past its end.
template <std::size_t N>
std::u16string TextOf(const char16_t (&buffer)[N]) {
    return std::u16string(buffer, std::find(buffer, buffer + N, u'\0'));
}

}  // namespace

namespace shell_library {

// On success the caller gets one block of records and their count. On any failure neither output
// is written, so the caller must not rely on them then.
HRESULT Entry388(DWORD soundEvent, DWORD locations, SNDFILEINFO** list, int* count) {
    SoundState& state = State();
    state.calls.Add(u"list " + devices::Decimal(soundEvent) + u" " + devices::Hex(locations));
    if (const auto failure = state.failures.Take(388)) return *failure;
    if (soundEvent > 1 || list == nullptr || count == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(state.mutex);
    const std::vector<shell_sound_simulation::SoundSetting>& files = state.files[soundEvent];
    SNDFILEINFO* records = nullptr;
    // An empty list succeeds with a null pointer and a count of 0, without allocating.
    if (!files.empty()) {
        // Released by the caller with LocalFree, which is free().
        records = static_cast<SNDFILEINFO*>(std::calloc(files.size(), sizeof(SNDFILEINFO)));
        if (records == nullptr) return HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY);
        for (std::size_t index = 0; index < files.size(); ++index) {
            CopyText(files[index].path, records[index].szPathName);
            CopyText(files[index].name, records[index].szDisplayName);
            records[index].sstType = files[index].type;
        }
    }
    *list = records;
    *count = static_cast<int>(files.size());
    return S_OK;
}

HRESULT Entry390(DWORD soundEvent, SNDFILEINFO* info) {
    SoundState& state = State();
    state.calls.Add(u"query " + devices::Decimal(soundEvent));
    if (const auto failure = state.failures.Take(390)) return *failure;
    if (soundEvent > 1 || info == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(state.mutex);
    const shell_sound_simulation::SoundSetting& setting = state.settings[soundEvent];
    CopyText(setting.path, info->szPathName);
    CopyText(setting.name, info->szDisplayName);
    info->sstType = setting.type;
    return S_OK;
}

// Replaces the whole setting of the event. The flags are only logged, and the path is not checked
// against the files on offer.
HRESULT Entry389(DWORD soundEvent, const SNDFILEINFO* info, DWORD flags) {
    SoundState& state = State();
    state.calls.Add(u"set " + devices::Decimal(soundEvent) + u" " +
                    (info != nullptr ? devices::Decimal(info->sstType) : u"null") + u" " + devices::Decimal(flags));
    if (const auto failure = state.failures.Take(389)) return *failure;
    if (soundEvent > 1 || info == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(state.mutex);
    state.settings[soundEvent] = {TextOf(info->szPathName), TextOf(info->szDisplayName), info->sstType};
    return S_OK;
}

}  // namespace shell_library

// The device is only logged: there is a single volume, whichever device is named.
MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume) {
    SoundState& state = State();
    state.calls.Add(u"wave " + devices::Decimal(device) + u" " + devices::Hex(volume));
    std::lock_guard<std::mutex> lock(state.mutex);
    state.waveVolume = volume;
    return MMSYSERR_NOERROR;
}

namespace shell_sound_simulation {

// An event above 1 throws std::out_of_range from at(), where the shell entries would answer
// E_INVALIDARG.
void SetSoundSetting(DWORD soundEvent, const SoundSetting& setting) {
    SoundState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.settings.at(soundEvent) = setting;
}

SoundSetting GetSoundSetting(DWORD soundEvent) {
    SoundState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.settings.at(soundEvent);
}

// Replaces the files on offer for both events with the folder's .wav files. If the search gives no
// result, both lists become empty.
void OfferSoundFilesOfFolder(std::u16string_view folder) {
    std::vector<SoundSetting> files;
    const std::u16string base(folder);
    if (const auto found = FindFiles(base + u"\\*.wav")) {
        for (const DirectoryEntry& entry : *found) {
            if (entry.isDirectory) continue;
            // The search pattern ends in a four-character extension, which the display name drops:
            // "Bell.wav" is offered as "Bell".
            files.push_back({base + u"\\" + entry.name, entry.name.substr(0, entry.name.size() - 4), kSoundTypeFile});
        }
    }
    // SetSoundFiles takes the lock itself, so it must not be held here.
    for (DWORD soundEvent = 0; soundEvent < 2; ++soundEvent) SetSoundFiles(soundEvent, files);
}

DWORD WaveVolume() {
    SoundState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.waveVolume;
}

void SetSoundFiles(DWORD soundEvent, const std::vector<SoundSetting>& files) {
    SoundState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.files.at(soundEvent) = files;
}

std::vector<std::u16string> Calls() { return State().calls.Calls(); }

// The nth next call fails, counted from 1. With nth = 3 the next two calls of the entry run
// normally and the third returns the code.
void FailEntry(int entry, HRESULT code, int nth) { State().failures.Inject(entry, code, nth); }

void Reset() {
    SoundState& state = State();
    state.calls.Clear();
    state.failures.Clear();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.settings = {};
    state.files = {};
    state.waveVolume = 0xFFFFFFFFu;
}

}  // namespace shell_sound_simulation
}  // namespace platform
