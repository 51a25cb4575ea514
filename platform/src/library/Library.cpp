#include "platform/Library.h"

#include "../devices/CallLog.h"
#include "platform/Errors.h"
#include "platform/LastError.h"

namespace platform {
namespace {

devices::CallLog& Calls() {
    static devices::CallLog* const calls = new devices::CallLog;
    return *calls;
}

}  // namespace

HMODULE LoadLibrary(const char16_t* name) {
    Calls().Add(u"load " + devices::TextOrNull(name));
    SetLastError(static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    Calls().Add(u"free " + (module == nullptr ? std::u16string(u"null") : devices::Hex(reinterpret_cast<std::uintptr_t>(module))));
    SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
    return 0;
}

FARPROC GetProcAddress(HMODULE /*module*/, const char* /*name*/) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
    return nullptr;
}

namespace library_simulation {

std::vector<std::u16string> Calls() { return platform::Calls().Calls(); }
void ClearCalls() { platform::Calls().Clear(); }

}  // namespace library_simulation

}  // namespace platform
