/*
 * Opens the process's one X connection and makes and destroys windows on it. Each window made is
 * recorded in g_made, and that record decides whether DestroyXWindow acts at all. The set is
 * shared between calls, so g_madeLock guards it.
 */
#include "X11Window.h"

#include <X11/Xlib.h>

#include <mutex>
#include <set>

namespace ondrel::stage {

namespace {

std::mutex g_madeLock;
std::set<std::uintptr_t> g_made;

}  // namespace

void* XServerConnection() {
    // A failed open is kept as well: the static is set once, so a null connection is never
    // retried.
    static Display* const connection = XOpenDisplay(nullptr);
    return connection;
}

std::uintptr_t CreateXWindow(int width, int height) {
    auto* connection = static_cast<Display*>(XServerConnection());
    if (connection == nullptr || width <= 0 || height <= 0) {
        return 0;
    }
    const int screen = DefaultScreen(connection);
    const Window window =
        XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, BlackPixel(connection, screen),
                            BlackPixel(connection, screen));
    if (window == 0) {
        return 0;
    }
    XStoreName(connection, window, "Parvel");
    XMapWindow(connection, window);
    // Waits until the server has handled the requests, so the window exists there before its id is
    // handed out.
    XSync(connection, False);
    const std::lock_guard<std::mutex> lock(g_madeLock);
    g_made.insert(window);
    return window;
}

void DestroyXWindow(std::uintptr_t window) {
    {
        const std::lock_guard<std::mutex> lock(g_madeLock);
        // Erasing is both the test and the claim, so a second call for the same window returns
        // here.
        if (window == 0 || g_made.erase(window) == 0) {
            return;
        }
    }
    // Only a window made here gets this far, so the connection is open already: tearing down never opens one.
    auto* connection = static_cast<Display*>(XServerConnection());
    XDestroyWindow(connection, window);
    XSync(connection, False);
}

}  // namespace ondrel::stage
