#pragma once
// Window-system timers. A timer belongs to the thread of its window (or to the calling thread when it has no
// window) and fires from the clock in force: when it is due, that thread's GetMessage/PeekMessage generates a
// WM_TIMER (wParam = timer id, lParam = callback), after every other waiting message except WM_QUIT. Retrieving
// it schedules the next one a full interval later; a late timer fires once, never in a burst.

#include "platform/Types.h"

namespace platform {

// Called by DispatchMessage for a WM_TIMER of a timer made with a callback; time is GetTickCount().
using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR timerId, DWORD time);

// Intervals are clamped to [USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM] milliseconds.
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts or restarts a timer. With a window: the timer (window, id) is created or replaced and the result is
// the id (1 for id 0); 0 when the window does not exist. Without a window: a timer of the calling thread;
// an id of an existing window-less timer of this thread replaces it, otherwise a new id is chosen. 0 on
// failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR timerId, UINT milliseconds, TIMERPROC callback);

// Stops a timer; a WM_TIMER of it is never generated afterwards. False when no such timer exists.
BOOL KillTimer(HWND hwnd, UINT_PTR timerId);

}  // namespace platform
