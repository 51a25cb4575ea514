/*
 * Plays the user's and the device's part: home key, soft keys, a swipe and the backlight. Each
 * function finds its target when called, from the registry, the foreground window or the list of
 * top-level windows, and then posts a message, presses a menu bar button or delivers a power
 * record.
 */
#include "platform/DeviceEvents.h"

#include "platform/Messages.h"
#include "platform/Power.h"
#include "platform/ShellLibrary.h"

#include <vector>

namespace platform {
namespace {

constexpr const char16_t* kHomeRegistrations = u"ControlPanel\\Keybd\\ChangeHomeByPostMessage";
constexpr int kSwipeSteps = 4;

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    // The callback captures nothing so that it converts to a function pointer; the vector travels
    // through the LPARAM. Returning 1 keeps the enumeration going.
    EnumWindows([](HWND hwnd, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return 1;
    }, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

}  // namespace

BOOL PressHomeKey() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kHomeRegistrations, &key) != ERROR_SUCCESS) return 0;
    BOOL posted = 0;
    // Each value is one registration: its name is a window class, its DWORD the message to post
    // there.
    for (DWORD index = 0;; ++index) {
        char16_t className[256];
        // Both lengths are overwritten by RegEnumValue, so they must be set afresh on each round.
        DWORD nameLength = 256;
        DWORD type = 0;
        DWORD message = 0;
        DWORD size = sizeof message;
        const LONG result =
            RegEnumValue(key, index, className, &nameLength, &type, reinterpret_cast<BYTE*>(&message), &size);
        if (result == ERROR_MORE_DATA) continue;  // not a DWORD
        if (result != ERROR_SUCCESS) break;
        // A value of another type that fits in four bytes passes the size check, so the type is
        // tested too.
        if (type != REG_DWORD) continue;
        // One successful post is enough for a nonzero result; a class without a window is skipped.
        if (const HWND window = FindWindow(className, nullptr)) posted |= PostMessage(window, message, 0, 0);
    }
    RegCloseKey(key);
    return posted;
}

BOOL PressSoftKey(int index) {
    if (index != 0 && index != 1) return 0;
    const int button = index == 0 ? kLeftSoftKeyButton : kRightSoftKeyButton;
    // The foreground window's menu bar wins; otherwise the first top-level window that has one is
    // used.
    HWND menuBar = shell_library_simulation::MenuBarOf(GetForegroundWindow());
    for (const HWND window : TopLevelWindows()) {
        if (menuBar != nullptr) break;
        menuBar = shell_library_simulation::MenuBarOf(window);
    }
    return menuBar != nullptr ? shell_library_simulation::PressMenuBarButton(menuBar, button) : 0;
}

BOOL Swipe(POINT from, POINT to) {
    HWND target = GetForegroundWindow();
    for (const HWND window : TopLevelWindows()) {
        if (target != nullptr) break;
        // With no foreground window, the first visible top-level window takes the swipe.
        if (IsWindowVisible(window)) target = window;
    }
    if (target == nullptr) return 0;
    const auto at = [](LONG x, LONG y) { return MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)); };
    SimulateInput(target, WM_LBUTTONDOWN, 1, at(from.x, from.y));
    for (int step = 1; step <= kSwipeSteps; ++step) {
        // Multiplying before dividing keeps short moves from rounding to nothing, and the last
        // step lands exactly on the end point: from x 100 to 20 the moves go to 80, 60, 40 and 20.
        // The 1 says the left button is held.
        SimulateInput(target, WM_MOUSEMOVE, 1,
                      at(from.x + (to.x - from.x) * step / kSwipeSteps, from.y + (to.y - from.y) * step / kSwipeSteps));
    }
    return SimulateInput(target, WM_LBUTTONUP, 0, at(to.x, to.y));
}

void SwitchBacklight(bool on) {
    // The state's name and the device power state must change together: D0 is fully on, D4 off.
    power_simulation::DeliverPowerRecord(
        power_simulation::PowerRecord{PBT_TRANSITION, 0, on ? u"on" : u"backlightoff", on ? D0 : D4});
}

}  // namespace platform
