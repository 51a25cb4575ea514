// Registering and closing change notifications.

#include "HiveStore.h"
#include "KeyNames.h"
#include "NotificationBroker.h"

#include "platform/RegistryNotify.h"

namespace platform {
namespace {

using registry::NotificationBroker;
using registry::View;

// Builds the whole watch before handing it to the broker, so a failure registers nothing and
// leaves *notification untouched.
HRESULT AddWatch(HKEY root, const char16_t* subKey, const char16_t* valueName,
                 decltype(registry::Watch::target) target, HREGNOTIFY* notification) {
    if (!notification) return E_INVALIDARG;
    // The hive is only a starting value; Locate is given it and the key path to fill in.
    registry::Watch watch{registry::Hive::CurrentUser, {}, std::nullopt, std::move(target)};
    const LONG error = registry::HiveStore::Instance().Locate(root, View(subKey), watch.hive, watch.keyPath);
    if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);
    // A null or empty name leaves valueName unset, which makes the watch cover every value of the
    // key.
    if (!View(valueName).empty()) {
        if (registry::CheckValueName(View(valueName)) != ERROR_SUCCESS) return E_INVALIDARG;
        // Publish compares names unit by unit, so the name has to be folded here to match a change
        // written in another case.
        watch.valueName = registry::FoldCase(View(valueName));
    }
    *notification = NotificationBroker::Instance().Add(std::move(watch));
    return S_OK;
}

}  // namespace

HRESULT RegistryNotifyCallback(HKEY root, const char16_t* subKey, const char16_t* valueName,
                               REGISTRYNOTIFYCALLBACK callback, DWORD_PTR userData, HREGNOTIFY* notification) {
    if (!callback) return E_INVALIDARG;
    return AddWatch(root, subKey, valueName, registry::CallbackTarget{callback, userData}, notification);
}

HRESULT RegistryNotifyWindow(HKEY root, const char16_t* subKey, const char16_t* valueName, HWND window,
                             UINT message, DWORD_PTR userData, HREGNOTIFY* notification) {
    if (!window) return E_INVALIDARG;
    // Only the window is checked; the message number is kept as given and posted with userData as
    // its first parameter.
    return AddWatch(root, subKey, valueName, registry::WindowTarget{window, message, userData}, notification);
}

HRESULT RegistryCloseNotification(HREGNOTIFY notification) { return NotificationBroker::Instance().Close(notification); }

// Called from a notification callback this returns at once, since the broker thread cannot wait
// for itself.
void WaitForRegistryNotifications() { NotificationBroker::Instance().WaitForDelivery(); }

}  // namespace platform
