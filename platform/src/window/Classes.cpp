// Window classes and registered message numbers: process-wide tables of names compared without case.

#include "WindowSystem.h"

namespace platform {

using namespace window;

// Returns 0 when the name is already taken, ignoring case, and leaves the existing class and its
// procedure in place.
ATOM RegisterClass(const WNDCLASS* windowClass) {
    if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpszClassName[0] == 0) {
        return 0;
    }
    std::u16string key = FoldName(windowClass->lpszClassName);
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    // An atom of 0 means failure to the caller, so a counter standing at 0 ends registration
    // instead of handing it out.
    if (system.classes.count(key) != 0 || system.nextAtom == 0) return 0;
    const ATOM atom = system.nextAtom++;
    system.classes.emplace(std::move(key), ClassRecord{windowClass->lpszClassName, windowClass->lpfnWndProc});
    return atom;
}

// The atom is not given back: registering the name again draws a new one from the counter.
BOOL UnregisterClass(const char16_t* className, HINSTANCE) {
    if (className == nullptr) return 0;
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    return system.classes.erase(FoldName(className)) != 0 ? 1 : 0;
}

// Names differing only in case share one number, so separate callers can agree on a message by
// name.
UINT RegisterWindowMessage(const char16_t* name) {
    if (name == nullptr || name[0] == 0) return 0;
    std::u16string key = FoldName(name);
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const auto found = system.registeredMessages.find(key);
    // Known names are answered before the range is checked, so they keep working once the numbers
    // run out.
    if (found != system.registeredMessages.end()) return found->second;
    if (system.nextRegisteredMessage > WM_REGISTERED_LAST) return 0;
    const UINT number = system.nextRegisteredMessage++;
    system.registeredMessages.emplace(std::move(key), number);
    return number;
}

}  // namespace platform
