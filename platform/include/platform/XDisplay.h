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
//
// When the connection breaks (the server ends, the socket closes), Xlib does not end the process: the call that
// met the break returns, no X call is made on the connection again, the X windows are forgotten and the
// windows live on in this process only, as when headless. The thread that pumps the display's events then runs
// the program's display-lost handler, once.

#include "platform/Types.h"

#include <cstdint>

namespace platform {

// Opens the X server named by DISPLAY, once per process; true while connected. False without one, and once
// the connection was lost (it is not opened again).
bool ConnectXDisplay();

// The connection (an Xlib Display*), shared with the stage's EGL display; nullptr when not connected or lost.
void* GetXDisplay();

// Called once when the connection is lost, on the thread that owns the X windows, from its message retrieval
// and outside the window system's lock (it may post and send). Null: none, the windows just live on.
using XDisplayLostHandler = void (*)();
void SetXDisplayLostHandler(XDisplayLostHandler handler);

// True once the connection to the X server was lost (any thread).
bool XDisplayLost();


// The X window of a top-level window; 0 when it has none.
std::uintptr_t GetXWindow(HWND hwnd);

}  // namespace platform
