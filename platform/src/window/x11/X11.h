#pragma once
// The window system's side of the X server (platform/XDisplay.h). Everything here is called without the
// window system's lock.

#include "platform/Window.h"

#include <optional>

namespace platform::window::x11 {

// A top-level window was made: it gets its X window when connected, and its thread starts watching the
// display.
void WindowCreated(HWND hwnd, int width, int height, bool visible);
void WindowShown(HWND hwnd, bool visible);
void WindowDestroyed(HWND hwnd);

// Turns the X events that have arrived into window messages; nothing when not connected.
void TranslatePendingEvents();

// Whether a thread reported a fault on the lost display (ReportXDriverFault).
bool DriverFaultReported();

// Waits until the eventfd or the X connection has something to read, or the seconds pass (none: no limit),
// and empties the eventfd.
void WaitForWakeOrDisplay(int wakeDescriptor, std::optional<double> seconds);

}  // namespace platform::window::x11
