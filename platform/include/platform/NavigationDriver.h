#pragma once
// The maker's navigation driver (wheel and slide sensor). It sends its messages to the window it was opened
// for: wheel 1224, wheel end 1225, slide 1230, slide end 1231, button 1232. Calls are recorded;
// navigation_simulation sends the messages as the sensor would.

#include "platform/Window.h"

#include <string>
#include <vector>

namespace platform {

constexpr UINT WM_NAV_WHEEL = 1224;
constexpr UINT WM_NAV_WHEEL_END = 1225;
constexpr UINT WM_NAV_SLIDE = 1230;
constexpr UINT WM_NAV_SLIDE_END = 1231;
constexpr UINT WM_NAV_BUTTON = 1232;

BOOL OrvoNavOpen(HWND hwnd, DWORD value);
// The mode last set (0 before any).
DWORD OrvoNavGetMode(HWND hwnd);
BOOL OrvoNavSetMode(HWND hwnd, DWORD mode);

namespace navigation_simulation {

// "open <value>", "get mode", "set mode 0x..", one line each.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
void Reset();
// Posts a driver message to the window the driver was opened for; false when it was not opened.
BOOL SendDriverMessage(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace navigation_simulation

}  // namespace platform
