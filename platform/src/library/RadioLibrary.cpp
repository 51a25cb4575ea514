/*
 * Publishes the radio functions as a built-in module named ril.dll, so that a program which loads
 * it by name and looks up its entry points reaches thin forwarders to the platform's radio calls.
 * Install has to run before such a load.
 */
#include "platform/RadioLibrary.h"

#include "platform/Library.h"

namespace platform::radio_library {
namespace {

HRESULT Initialize(DWORD index, RadioResultCallback result, RadioNotifyCallback notify, DWORD classes,
                   std::uintptr_t parameter, HRIL* radio) {
    return RadioOpen(index, result, notify, classes, parameter, radio);
}

HRESULT Deinitialize(HRIL radio) { return RadioClose(radio); }

HRESULT GetUserIdentity(HRIL) { return E_NOTIMPL; }

HRESULT DevSpecific(HRIL radio, const BYTE* parameters, DWORD size) {
    return RadioDevSpecific(radio, parameters, size);
}

// Naming the function type makes the compiler check each forwarder against the signature callers
// use; the cast alone would accept a function of another shape.
template <class Function>
FARPROC Entry(Function function) {
    return reinterpret_cast<FARPROC>(function);
}

}  // namespace

void Install() {
    library_simulation::BuiltInModule module;
    module.entries = {{"RIL_Initialize", Entry<RIL_InitializeFn>(&Initialize)},
                      {"RIL_Deinitialize", Entry<RIL_DeinitializeFn>(&Deinitialize)},
                      {"RIL_GetUserIdentity", Entry<RIL_GetUserIdentityFn>(&GetUserIdentity)},
                      {"RIL_DevSpecific", Entry<RIL_DevSpecificFn>(&DevSpecific)}};
    library_simulation::RegisterBuiltInModule(u"ril.dll", std::move(module));
}

}  // namespace platform::radio_library
