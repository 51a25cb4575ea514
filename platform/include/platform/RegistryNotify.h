#pragma once
// The notification broker: change notifications of registry values, and the broker's one-call value reads
// and writes.
//
// A watch names a root (or an open key), a sub-key path and a value name; neither the key nor the value has
// to exist. It reports every real change of that value: created, written with another type or other bytes,
// deleted (also through deletion of its key). A write of identical type and bytes reports nothing, so a
// watcher that writes back does not loop. A watch without a value name (null or empty) reports every change
// of a value directly in the key.
// Callbacks and window posts run on the broker's own thread, one at a time, in the order of the changes, and
// never under the registry's lock: a callback may read and write the registry and close notifications.

#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/Types.h"

#include <cstdint>

namespace platform {

using DWORD_PTR = std::uintptr_t;  // pointer-sized user data

struct RegistryNotification;
using HREGNOTIFY = RegistryNotification*;

// Called on the broker's thread with the new value's bytes (valid during the call only; an empty value gives a
// valid pointer and size 0). data is null and size 0 when the value was deleted, and for watches without a
// value name.
using REGISTRYNOTIFYCALLBACK = void (*)(HREGNOTIFY notification, DWORD_PTR userData, const BYTE* data, UINT size);

// Watches a value and calls callback with userData on each change. The handle goes to *notification.
HRESULT RegistryNotifyCallback(HKEY root, const char16_t* subKey, const char16_t* valueName,
                               REGISTRYNOTIFYCALLBACK callback, DWORD_PTR userData, HREGNOTIFY* notification);
// Watches a value and posts message to window on each change, with wParam = userData and lParam = 0.
HRESULT RegistryNotifyWindow(HKEY root, const char16_t* subKey, const char16_t* valueName, HWND window,
                             UINT message, DWORD_PTR userData, HREGNOTIFY* notification);
// Ends a watch. When its callback is running on the broker's thread, waits until it has returned (unless
// called from that callback itself); after the return no callback of this watch starts.
HRESULT RegistryCloseNotification(HREGNOTIFY notification);

// Read a REG_DWORD value (4 bytes) of key\subKey; the output is written only on success. A missing key or
// value gives HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), another type or size E_INVALIDARG.
HRESULT RegistryGetDWORD(HKEY key, const char16_t* subKey, const char16_t* valueName, DWORD* value);
// Read a REG_SZ value (up to its first zero unit, or all of it when it was stored without one) into buffer with
// a terminating zero; a text that does not fit with its terminator into capacity units fails with
// HRESULT_FROM_WIN32(ERROR_MORE_DATA), another type with E_INVALIDARG. The buffer is written only on success.
HRESULT RegistryGetString(HKEY key, const char16_t* subKey, const char16_t* valueName, char16_t* buffer,
                          UINT capacity);
// Write a REG_DWORD, or a REG_SZ with its terminating zero, creating key\subKey when it is missing.
HRESULT RegistrySetDWORD(HKEY key, const char16_t* subKey, const char16_t* valueName, DWORD value);
HRESULT RegistrySetString(HKEY key, const char16_t* subKey, const char16_t* valueName, const char16_t* text);

// Blocks until every change made before the call has been delivered (its callback returned, its message
// posted), and so have the changes that those callbacks made in turn, even while other threads go on writing.
// Returns at once on the broker's own thread. For tests and simulations.
void WaitForRegistryNotifications();

}  // namespace platform
