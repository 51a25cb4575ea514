#pragma once
// Named mutexes as a single-instance marker between processes of one user. A named mutex is an advisory lock
// on a file in the private runtime folder (platform/Settings.h): the first process to create the name holds
// it until it closes the handle or dies (the kernel drops the lock then, so a killed holder never blocks the
// next start). Ownership in the waiting sense is not modelled here: mutexes that are waited for are
// platform/WaitableMutex.h, on the same lock files.

#include "platform/Handles.h"

#include <string>

namespace platform {

// Creates or opens the mutex `name`. The handle is always returned; GetLastError() is ERROR_ALREADY_EXISTS
// when another handle (of any process) holds the name, else ERROR_SUCCESS. A null or empty name makes a
// private mutex that never exists already. nullptr (ERROR_ACCESS_DENIED; NamedMutexProblem says why) when the
// runtime folder is not private or the lock file cannot be opened or locked. `attributes` and `initialOwner` are
// kept for the callers' shape.
HANDLE CreateMutex(const void* attributes, BOOL initialOwner, const char16_t* name);

// Why the calling thread's last named mutex that could not be opened or locked (CreateMutex answering nullptr,
// OpenWaitableMutex too) failed: one sentence naming the path and what is wrong with it ("the lock file
// <path> cannot be opened: Is a directory", or the runtime folder's problem, platform/Settings.h). Empty after
// one that opened.
std::string NamedMutexProblem();

// True for a mutex handle (there is no ownership to give up); false (ERROR_INVALID_HANDLE) otherwise.
BOOL ReleaseMutex(HANDLE mutex);

}  // namespace platform
