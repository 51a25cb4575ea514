#pragma once
// Named mutexes that a process waits for, shared with other processes of the user: the album's media list is
// rewritten by the indexer and read by the shell under one such mutex. They use the same lock files as the
// single-instance marker (platform/Mutex.h), so a holder of either kind is seen by both. Opening does not take
// the mutex; waiting takes it. A holder that dies has its lock dropped by the kernel, so the next waiter takes
// it (the platform's "abandoned" mutex counts as taken). Each handle is one holder: two handles of one name
// exclude each other even within one process, as handles of two programs would.

#include "platform/Handles.h"

namespace platform {

enum class MutexWait {
    Taken,     // the caller holds the mutex now
    TimedOut,  // another holder kept it for the whole wait
    Failed,    // not a handle of this kind (ERROR_INVALID_HANDLE)
};

// Opens the named mutex without taking it. nullptr for a null or empty name (ERROR_INVALID_PARAMETER) or when
// the runtime folder is not private or the lock file cannot be opened (ERROR_ACCESS_DENIED).
HANDLE OpenWaitableMutex(const char16_t* name);

// Takes the mutex, waiting up to the milliseconds on the clock in force (a manual clock is advanced by the
// wait's sleeps). Taking a mutex the handle already holds succeeds at once.
MutexWait WaitForWaitableMutex(HANDLE mutex, DWORD milliseconds);

// Gives the mutex up; false (ERROR_INVALID_HANDLE) for a handle of another kind. Closing the handle also gives
// it up.
BOOL ReleaseWaitableMutex(HANDLE mutex);

}  // namespace platform
