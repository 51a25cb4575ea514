#pragma once
// The display: its rotation through the display-settings call, and driver escapes on the screen's device
// context. The rotation starts at 0 degrees; a change posts WM_SETTINGCHANGE with SETTINGCHANGE_RESET to
// every top-level window, as the platform announces a rotation. Escapes are recorded.

#include "platform/Window.h"

#include <vector>

namespace platform {

struct DEVMODE {
    DWORD dmSize;
    DWORD dmFields;
    DWORD dmDisplayOrientation;
};

constexpr DWORD DM_DISPLAYORIENTATION = 0x00800000;
constexpr DWORD DMDO_0 = 0;
constexpr DWORD DMDO_90 = 1;
constexpr DWORD DMDO_180 = 2;
constexpr DWORD DMDO_270 = 4;

constexpr DWORD CDS_TEST = 0x00000002;
constexpr DWORD CDS_RESET = 0x40000000;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_BADPARAM = -5;

constexpr WPARAM SETTINGCHANGE_RESET = 0x3002;

// With CDS_TEST: fills the fields asked for (only the orientation is known). Otherwise: applies the
// orientation when its field is set. DISP_CHANGE_BADPARAM for a missing record or an unknown orientation.
LONG ChangeDisplaySettingsEx(const char16_t* device, DEVMODE* mode, HWND hwnd, DWORD flags, void* parameter);

// The screen's device context (any window argument gives the screen's), and its release.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// A driver escape: recorded and answered with 1 (0 for a device context that is not the screen's).
int ExtEscape(HDC dc, int escape, int inputSize, const char* input, int outputSize, char* output);

namespace display_simulation {

// The rotation now (a DMDO_ value), and turning the display as the user would.
DWORD Rotation();
void SetRotation(DWORD rotation);
// Escape codes received, oldest first.
std::vector<int> Escapes();
void Reset();

}  // namespace display_simulation

}  // namespace platform
