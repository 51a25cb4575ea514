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
// windows live on in this process only, as when headless. The break is noticed whatever the thread that owns
// the windows is doing (drawing, asleep elsewhere): the display's watch, a thread started with the connection,
// waits for the connection's hang-up and marks it lost at once, then runs the program's display-lost handler,
// once.

#include "platform/Types.h"

#include <cstdint>

namespace platform {

// Opens the X server named by DISPLAY, once per process; true while connected. False without one, and once
// the connection was lost (it is not opened again).
bool ConnectXDisplay();

// ConnectXDisplay with a limit: a server that accepts the connection but never answers (stopped, hung) would hold
// the caller for good. The wait also ends as soon as the descriptor `cut` becomes readable (-1: never), with Cut.
// A server that goes while the connection is set up is NoAnswer too (Xlib would end the process there).
// NoAnswer and Cut leave the attempt blocked on a thread of its own: the caller must end the process.
enum class XDisplayOpening { Connected, Failed, NoAnswer, Cut };
XDisplayOpening ConnectXDisplayWithin(DWORD milliseconds, int cut = -1);

// The connection (an Xlib Display*), shared with the stage's EGL display; nullptr when not connected or lost.
void* GetXDisplay();

// Called once when the connection is lost, outside the window system's lock (it may post and send): on the
// display's watch, or on the thread that owns the X windows when its message retrieval met the break first.
// Null: none, the windows just live on.
using XDisplayLostHandler = void (*)();
void SetXDisplayLostHandler(XDisplayLostHandler handler);

// True once the connection to the X server was lost (any thread): marked lost, or its socket already shows the
// server's end.
bool XDisplayLost();

// How long the server's end may take to show on the connection after a call (or a fault inside the driver) met
// it: the call may read a broken reply a moment before the socket reports the end.
constexpr unsigned kXDisplayBreakGraceMilliseconds = 250;

// As XDisplayLost, also waiting up to `milliseconds` for the server's end to show on a connection that still looks
// whole; false at once without a display. Async-signal-safe (atomics and poll only), so a fault handler may ask
// whether the fault came with the display's loss.
bool XDisplayLostWithin(unsigned milliseconds);

// Called once, on the display's watch, when a thread reported that it failed for good on the lost display
// (ReportXDriverFault): the thread never comes back, so the program must end without it. The loss is reported
// (the lost handler ran) first. Null: none.
using XDriverFaultHandler = void (*)();
void SetXDriverFaultHandler(XDriverFaultHandler handler);

// A thread failed for good on the lost display (a fault inside the driver, a failure nothing catches) and will
// not return: the display's watch runs the driver-fault handler, and until then the lost handler's wait for the
// driver calls (WaitForXDriverCalls) ends at once. Async-signal-safe. False when no watch runs to hear it (no
// display, or its watch has ended).
bool ReportXDriverFault();

// Stops the display's watch and joins its thread; nothing without one, or once stopped. The process's exit
// handlers call it at the latest (registered when the connection is made), so no watch runs while the exit's
// checks do. The connection's loss is then noticed only by the thread that pumps its events.
void EndXDisplayWatch();

// Marks a driver call on the X display that never returns when the connection breaks under it (Mesa's software
// swap loops on the broken connection). Enter it before asking XDisplayLost and skip the call when lost: the
// watch then either finds the call under way or the call finds the loss.
class XDriverCall {
public:
    XDriverCall();
    ~XDriverCall();
    XDriverCall(const XDriverCall&) = delete;
    XDriverCall& operator=(const XDriverCall&) = delete;
};

// Waits until no driver call on the X display is under way, at most `milliseconds`; false when one still is
// (its thread is lost in the driver for good once the display is), and at once when a thread reported a fault
// there (ReportXDriverFault).
bool WaitForXDriverCalls(unsigned milliseconds);


// The X window of a top-level window; 0 when it has none.
std::uintptr_t GetXWindow(HWND hwnd);

}  // namespace platform
