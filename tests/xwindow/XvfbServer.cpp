/*
 * Keeps one Xvfb in a function-local static and points DISPLAY at it before connecting the window
 * system.
 */
#include "XvfbServer.h"

#include "kit/XvfbServer.h"
#include "platform/XDisplay.h"

#include <cstdlib>

namespace xwindowtest {

bool ConnectToXvfb() {
    static testkit::XvfbServer server;
    if (server.display().empty()) return false;
    ::setenv("DISPLAY", server.display().c_str(), 1);
    return platform::ConnectXDisplay();
}

}  // namespace xwindowtest
