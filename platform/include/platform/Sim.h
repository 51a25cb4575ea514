#pragma once
// The SIM manager: open, read the SIM lock state, close. The answers are injected; every call is recorded.

#include "platform/Errors.h"

#include <string>
#include <vector>

namespace platform {

struct SimObject;
using HSIM = SimObject*;

// Opens the SIM manager: the injected open result (S_OK until set); sim receives a handle on success.
HRESULT SimOpen(DWORD flags, void* callback, HSIM* sim);
// The next injected lock-state answer (S_OK with state 0 once the script is used up).
HRESULT SimReadLockState(HSIM sim, DWORD* state);
HRESULT SimClose(HSIM sim);

namespace sim_simulation {

struct LockStateAnswer {
    HRESULT result;
    DWORD state;
};

void SetOpenResult(HRESULT result);
// The answers of the next reads, in order.
void ScriptLockStates(std::vector<LockStateAnswer> answers);
// "open", "open failed", "read", "close", one line each.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
void Reset();

}  // namespace sim_simulation

}  // namespace platform
