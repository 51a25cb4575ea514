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

// A window of another process for FindWindow, or nullptr. Call without the window system's lock.
HWND FindRemoteWindow(const char16_t* className, const char16_t* windowName);

// Sends a message to a window of another process: WM_COPYDATA is carried; anything else, an unknown window or a
// request not taken gives nullopt. Connecting and writing get the milliseconds; the receiver's verdict (its
// answer, or the connection closed when the window did not take the request in time) is waited for up to
// kCopyDataTimeoutMilliseconds longer.
// Call without the window system's lock.
std::optional<LRESULT> SendToRemoteWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          DWORD timeoutMilliseconds);

}  // namespace platform::window::sharing
