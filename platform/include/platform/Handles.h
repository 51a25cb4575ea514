#pragma once
// Handles of the platform's kernel objects (named mutexes, message queues, power notifications, devices). A handle
// is looked up in a table, so a closed or made-up handle is refused, never followed; handles are never reused.
// Failures are reported through the calling thread's last error (LastError.h).

#include "platform/LastError.h"
#include "platform/Types.h"

namespace platform {

struct KernelObject;
using HANDLE = KernelObject*;

// The result of CreateFile when nothing was opened.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

// Closes any kernel object handle; false (ERROR_INVALID_HANDLE) for one that is not open.
BOOL CloseHandle(HANDLE handle);

}  // namespace platform
