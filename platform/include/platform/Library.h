#pragma once
// Loading the platform's libraries by name and finding their entry points. A library of the device is a
// plugin here: a shared object in the one configured plugin folder (PARVEL_PLUGIN_DIR, platform/Settings.h),
// under the file name that the plugin table gives the device library's name. Bare names only: a name with a
// folder in it (relative, "..", or a path another program wrote to the registry) is refused, as is a name the
// table does not know, so nothing loads from anywhere but that folder, and always by absolute path. Entry
// points are found by their C names; a library that the device calls by ordinal has a table from ordinal to C
// name. Simulated libraries can be built-in modules of the process (library_simulation). Nothing is ever
// unloaded: FreeLibrary only records the call, so an entry point stays valid for the life of the process.
// Calls are recorded so tests see what the system asked for. Thread-safe.

#include "platform/Types.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ModuleObject;
using HMODULE = ModuleObject*;
// An entry point; callers cast it to the function type that the library's contract gives it.
using FARPROC = void (*)();
using WORD = std::uint16_t;

constexpr LONG ERROR_MOD_NOT_FOUND = 126;
constexpr LONG ERROR_PROC_NOT_FOUND = 127;

// The library's module, loaded now or earlier (the same handle each time). Null with ERROR_MOD_NOT_FOUND when
// the name is not a bare name of the plugin table (or a built-in module), no plugin folder is configured, or
// the file is missing or not loadable; a file added later loads at the next call.
HMODULE LoadLibrary(const char16_t* name);
// Records the call; the module stays loaded. False (last error ERROR_INVALID_HANDLE) for a handle that
// LoadLibrary did not give, null included.
BOOL FreeLibrary(HMODULE module);
// The entry point of that C name; null with ERROR_PROC_NOT_FOUND when the module has none, with
// ERROR_INVALID_HANDLE for a handle that LoadLibrary did not give.
FARPROC GetProcAddress(HMODULE module, const char* name);
// The entry point of that ordinal, through the library's ordinal table; null as above.
FARPROC GetProcAddress(HMODULE module, WORD ordinal);

namespace library_simulation {

// A simulated library living in the process: entry points by C name, and ordinals naming them.
struct BuiltInModule {
    std::map<std::string, FARPROC> entries;
    std::map<WORD, std::string> ordinals;
};
// Makes `name` (compared without case) load as this module from now on, in place of any plugin file. A module
// registered again keeps its handle and takes the new entries.
void RegisterBuiltInModule(std::u16string_view name, BuiltInModule module);

// The next `count` loads of `name` fail with `error`, whatever the folder holds.
void FailLoads(std::u16string_view name, LONG error, int count = 1);

// `load "<name>"` and "free <handle>" ("free null" for a null handle), oldest first.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
void ClearCalls();

}  // namespace library_simulation

}  // namespace platform
