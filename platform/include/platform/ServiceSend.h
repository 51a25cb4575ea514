#pragma once
// A message to another program's window that cannot hang the sender: a service that stops taking its
// messages costs the caller the time-out, never the UI thread for ever.

#include "platform/Types.h"

namespace platform {

// How long a send to an outside service waits for its answer, in milliseconds of the clock in force.
inline constexpr UINT kServiceSendTimeoutMilliseconds = 5000;

// Sends the message and waits at most the time-out for the window to handle it. True when it answered in
// time; false for a null or dead window and for a time-out (the service may still handle it later).
bool SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                     UINT timeoutMilliseconds = kServiceSendTimeoutMilliseconds);

}  // namespace platform
