#pragma once
// The window system on an X server. Until ConnectXDisplay succeeds, windows exist only in this process (the
// headless default, where the stage draws into a pbuffer). Once connected, every top-level window made
// afterwards is also an X window of its size, mapped while it is visible, for the stage to draw into; the
// thread that owns it then waits for messages in poll, on its queue and the X connection, and X input
// becomes window messages of its window:
//
//   button 1 and pointer motion   WM_LBUTTONDOWN, WM_MOUSEMOVE (merged while waiting), WM_LBUTTONUP
//   keys                          WM_KEYDOWN (lParam bit 30 on repeats), WM_CHAR for a character, WM_KEYUP
//   F1, F2                        a press of the left or right soft key (PressSoftKey)
//   Home                          the home key (PressHomeKey)
//   F3, F4                        the navigation driver's button message 1232 with the talk (114) or end
//                                 (115) key, wParam 1 when pressed and 2 when released
//   exposure                      the window is invalidated, so WM_PAINT follows
//   the close button              WM_CLOSE with both parameters 0

#include "platform/Types.h"

#include <cstdint>

namespace platform {

// Opens the X server named by DISPLAY, once per process; true while connected. False without one.
bool ConnectXDisplay();

// The connection (an Xlib Display*), shared with the stage's EGL display; nullptr when not connected.
void* GetXDisplay();

// The X window of a top-level window; 0 when it has none.
std::uintptr_t GetXWindow(HWND hwnd);

}  // namespace platform
