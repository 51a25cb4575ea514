#pragma once
// Loading the platform's libraries by name. No library of the device exists on this machine: every load
// fails with ERROR_MOD_NOT_FOUND and hands out no handle, as the device does for a library it lacks. Calls
// are recorded so tests see what the system asked for. Thread-safe.

#include "platform/Types.h"

#include <string>
#include <vector>

namespace platform {

struct ModuleObject;
using HMODULE = ModuleObject*;

constexpr LONG ERROR_MOD_NOT_FOUND = 126;

// Null (last error ERROR_MOD_NOT_FOUND): no device library is present.
HMODULE LoadLibrary(const char16_t* name);
// False (last error ERROR_INVALID_HANDLE) for a handle that LoadLibrary did not give, null included.
BOOL FreeLibrary(HMODULE module);

using FARPROC = void (*)();
// An exported function of a loaded library; null (last error ERROR_INVALID_HANDLE) for a handle that LoadLibrary
// did not give, null included.
FARPROC GetProcAddress(HMODULE module, const char* name);

namespace library_simulation {

// `load "<name>"` and "free <handle>" ("free null" for a null handle), oldest first.
std::vector<std::u16string> Calls();
void ClearCalls();

}  // namespace library_simulation

}  // namespace platform
