#pragma once
// The shell window's procedure. The first stage handles what the platform shell expects of every window of
// the home screen (menu bar, activation, setting changes, soft-key commands); the second turns the other
// messages into calls on the application: input for the root movie, command lines, the home key, the
// dispatcher wake-up, the close request and shutdown.

#include "platform/Window.h"

namespace Parvel {

platform::LRESULT WndProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                          platform::LPARAM lParam);
// The first stage; true when it handled the message.
bool HandleShellMessage(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                        platform::LPARAM lParam);

// Passes a letter, digit, keypad digit, star, hash or space that the movie did not take on to the platform's
// "DesktopExplorerWindow" as WM_CHAR, so typing on the home screen reaches the platform's own screen.
void ForwardKeyToDesktop(platform::UINT message, platform::WPARAM key, platform::LPARAM lParam);

// For three minutes after its first call: finds the dialer (a window of "\windows\services.exe" with "Dialer"
// and "sbedit" children) and brings it to the foreground; false when it is not there or the time is over.
bool BringDialerToFront();

// Starts the SIM manager program when the SIM's lock state asks for it.
void CheckSimLock();

}  // namespace Parvel
