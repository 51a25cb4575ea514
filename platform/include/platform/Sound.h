#pragma once
// The device shell's sound calls: open a sound file, play it asynchronously, stop, close. The stand-in plays
// nothing aloud: it opens only files that exist in the device's file system, hands out handles and records
// every call it was asked to make, so tests and a running shell can see what the system wanted to hear.
// Thread-safe.

#include "platform/Errors.h"
#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SoundObject;
using HSOUND = SoundObject*;

// What SndStop stops.
enum class SoundScope : DWORD {
    Handle = 0,   // the sound given
    Process = 1,  // every sound this process plays
};

// Opens the sound file at the device path into `sound`. A missing file (or a folder) leaves `sound` null and
// gives the file layer's error as an HRESULT; a null `sound` gives E_INVALIDARG.
HRESULT SndOpen(std::u16string_view devicePath, HSOUND* sound);
// Starts playing an open sound without waiting for its end; E_INVALIDARG for a handle that is not open.
HRESULT SndPlayAsync(HSOUND sound, DWORD flags);
// Stops the sound given, or with SoundScope::Process every sound of the process (the handle is then ignored).
HRESULT SndStop(SoundScope scope, HSOUND sound);
// Closes an open sound; E_INVALIDARG for a handle that is not open.
HRESULT SndClose(HSOUND sound);

namespace sound_simulation {

// Every call so far, oldest first, one line each: "open <path>", "open failed <path>", "play <path> <flags>",
// "stop process", "stop <path>", "close <path>" (calls with a handle that is not open: "... invalid").
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
// Forgets the recorded calls (open sounds stay open).
void ClearCalls();
// The number of sounds opened and not yet closed.
std::size_t OpenSoundCount();

}  // namespace sound_simulation

}  // namespace platform
