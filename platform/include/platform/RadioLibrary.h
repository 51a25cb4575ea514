#pragma once
// "ril.dll", the radio interface layer as a library the system loads by name, built into the process over the
// simulated radio (platform/Radio.h). Its entry points keep the library's C contract, so a caller binds them
// with GetProcAddress exactly as it would bind the device's library.

#include "platform/Radio.h"

namespace platform::radio_library {

using HRIL = HRADIO;
// RIL_Initialize(index, result callback, notification callback, notification classes, parameter, out handle).
using RIL_InitializeFn = HRESULT (*)(DWORD, RadioResultCallback, RadioNotifyCallback, DWORD, std::uintptr_t, HRIL*);
using RIL_DeinitializeFn = HRESULT (*)(HRIL);
// RIL_GetUserIdentity(handle): the simulated radio has no such request and answers E_NOTIMPL.
using RIL_GetUserIdentityFn = HRESULT (*)(HRIL);
using RIL_DevSpecificFn = HRESULT (*)(HRIL, const BYTE*, DWORD);

// Makes "ril.dll" load as the built-in library with its four entry points.
void Install();

}  // namespace platform::radio_library
