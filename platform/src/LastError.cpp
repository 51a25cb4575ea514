/*
 * Keeps one error code per thread, initially 0, and frees blocks with std::free, returning null.
 */
#include "platform/LastError.h"

#include <cstdlib>

namespace platform {
namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

void* LocalFree(void* block) {
    std::free(block);
    return nullptr;
}

}  // namespace platform
