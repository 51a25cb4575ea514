#pragma once
// The calling thread's last error number: set by the calls that report failure through it (the embedded
// database) and read right after the failing call.

#include "platform/Types.h"

namespace platform {

DWORD GetLastError();
void SetLastError(DWORD error);

// Frees a block that a platform call allocated for its caller (a record read); null is accepted. Returns null.
void* LocalFree(void* block);

}  // namespace platform
