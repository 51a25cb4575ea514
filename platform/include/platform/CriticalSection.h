#pragma once
// Critical sections that may live in shared memory: the 20-byte record names a recursive lock of the
// process, so every party that maps the bytes enters the same lock. The record must be initialised before
// use; entering or leaving a record that is not (or no longer) initialised does nothing.

#include "platform/Types.h"

namespace platform {

struct CRITICAL_SECTION {
    DWORD LockId;  // 0 while not initialised
    DWORD Reserved[4];
};
static_assert(sizeof(CRITICAL_SECTION) == 20, "the record fits the platform's 20 bytes");

// Makes a new lock for the record (over whatever it held).
void InitializeCriticalSection(CRITICAL_SECTION* section);
// Waits for the lock; the owning thread may enter again.
void EnterCriticalSection(CRITICAL_SECTION* section);
// Leaves once; the last leave of the owning thread frees the lock.
void LeaveCriticalSection(CRITICAL_SECTION* section);
// Forgets the lock and clears the record.
void DeleteCriticalSection(CRITICAL_SECTION* section);

}  // namespace platform
