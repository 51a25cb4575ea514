#pragma once
// The radio interface: open with a result callback and a notification callback, close. Notifications come
// on the interface's own thread, as on the device; radio_simulation delivers them.

#include "platform/Errors.h"

#include "platform/Registry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct RadioObject;
using HRADIO = RadioObject*;

using RadioResultCallback = void (*)(DWORD code, HRESULT result, const void* data, DWORD size, std::uintptr_t parameter);
using RadioNotifyCallback = void (*)(DWORD code, const void* data, DWORD size, std::uintptr_t parameter);

// Device-specific notifications: the class bit and the broadcast text notification.
constexpr DWORD RIL_NCLASS_DEVSPECIFIC = 0x80000000;
constexpr DWORD RIL_NOTIFY_BROADCAST_TEXT = 0x80000004;

// Opens the interface; radio receives the handle. E_INVALIDARG for a missing handle pointer.
HRESULT RadioOpen(DWORD index, RadioResultCallback result, RadioNotifyCallback notify, DWORD notifyClasses,
                  std::uintptr_t parameter, HRADIO* radio);
// Closes it; no notification reaches its callback once this returns. E_INVALIDARG for a handle not open.
HRESULT RadioClose(HRADIO radio);
// A device-specific request with its parameter bytes. The simulated radio knows one: the words {1337, 1}
// switch data services off (HKLM "System\State\Phone" "DataServicesDisabled" becomes 1, as another program
// writes it); it answers E_NOTIMPL when told it has no such request.
HRESULT RadioDevSpecific(HRADIO radio, const BYTE* parameters, DWORD size);

constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);

namespace radio_simulation {

// Calls the notification callback of every open interface whose classes include the code's class bits,
// with the text (UTF-16, terminated) as data, on a thread of the interface, and returns once they ran.
void Notify(DWORD code, const std::u16string& text);
// Interfaces open now.
int OpenCount();
// The nth next RadioOpen or RadioDevSpecific fails with the code.
void FailOpen(HRESULT code, int nth = 1);
void FailDevSpecific(HRESULT code, int nth = 1);
// Every device-specific request's bytes, oldest first.
std::vector<std::vector<BYTE>> DevSpecificRequests();
// Forgets the requests and the failures.
void ResetRequests();

}  // namespace radio_simulation

}  // namespace platform
