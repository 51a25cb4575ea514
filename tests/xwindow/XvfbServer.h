#pragma once
// One Xvfb for the whole test process (the window system's X connection, once made, lasts as long as the
// process), started on a free display on first use and ended with the process. DISPLAY names it.

namespace xwindowtest {

// Connects the window system to this process's Xvfb; false when Xvfb is missing or does not start.
bool ConnectToXvfb();

}  // namespace xwindowtest
