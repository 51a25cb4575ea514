#pragma once
// The window system's side of sharing windows with other processes (platform/WindowSharing.h).

#include "platform/Window.h"

#include <optional>

namespace platform::window::sharing {

// Called after a top-level window was created (outside the window system's lock): publishes it when sharing
// is on and its class has no listener yet.
void WindowCreated(HWND hwnd, const char16_t* className);

// Tells the listener that windows went away, so that it withdraws their sockets. Takes no lock: callable
// under the window system's lock.
void WindowsRemoved();

// Whether the window is published and not withdrawn: requests for it may still be handed to it. Takes the
// listener's lock, which is never held while calling into the window system: callable under the window
// system's lock.
bool StillShared(HWND hwnd);

// A window of another process for FindWindow, or nullptr; the probe of its socket gives up after the
// milliseconds (on the clock in force) when its listener has no place for it. Call without the window system's
// lock.
HWND FindRemoteWindow(const char16_t* className, const char16_t* windowName, DWORD milliseconds);

// Sends a message to a window of another process: WM_COPYDATA is carried; anything else, an unknown window or a
// request not taken gives nullopt. Returns within the milliseconds (at most kCopyDataTimeoutMilliseconds) when
// the window does not take the request, whether or not the receiver runs, and then it never takes it; a request
// taken in time is answered, or after kAnswerGraceMilliseconds more counts as taken with the answer 0.
// Call without the window system's lock.
std::optional<LRESULT> SendToRemoteWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          DWORD timeoutMilliseconds);

}  // namespace platform::window::sharing
