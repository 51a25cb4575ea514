#pragma once
// The pieces of the window procedure that live in files of their own.

#include "platform/Window.h"

namespace Parvel::window {

// WM_ACTIVATE (and a marked WM_NCACTIVATE): records the activation and, when active, keeps the shell in front.
void Activate(platform::HWND window, platform::WPARAM wParam, platform::LPARAM lParam);

// An accepted WM_CLOSE: closes the shell's active child windows round by round, then the window. The result
// the window procedure returns.
platform::LRESULT CloseRequest(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam);
// The home key: closes what the shell has open, then navigates home.
platform::LRESULT HomeKey(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                          platform::LPARAM lParam);
// The handle with its lowest bit set: bringing it to the foreground also restores the windows it owns.
platform::HWND WithOwnedWindows(platform::HWND window);
// Brings the shell window forward and lets the task bar show itself.
void BringShellForward(platform::HWND window);

// WM_KEYDOWN, WM_KEYUP and WM_CHAR; true when handled (the others get the default handling).
bool KeyMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);

}  // namespace Parvel::window
