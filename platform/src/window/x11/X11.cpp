// The X server connection, the X windows of top-level windows, and their events as window messages.

#include "X11.h"

#include "../WindowSystem.h"
#include "KeyMap.h"
#include "platform/DeviceEvents.h"
#include "platform/NavigationDriver.h"
#include "platform/XDisplay.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <atomic>
#include <cmath>
#include <map>
#include <set>

namespace platform::window::x11 {
namespace {

constexpr LPARAM kTalkKey = 114;
constexpr LPARAM kEndKey = 115;
constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
constexpr LPARAM kReleaseBits = (LPARAM{1} << 30) | (LPARAM{1} << 31);

struct Connection {
    std::atomic<Display*> display{nullptr};
    Atom deleteWindow = 0;
    std::mutex mutex;  // guards the maps; never held while calling into the window system
    std::map<::Window, HWND> windows;
    std::map<HWND, ::Window> byHandle;
    std::set<unsigned> keysDown;
};

Connection& TheConnection() {
    static Connection* const connection = new Connection;  // X may still be used during exit
    return *connection;
}

HWND HandleOf(::Window window) {
    Connection& connection = TheConnection();
    std::lock_guard<std::mutex> lock(connection.mutex);
    const auto found = connection.windows.find(window);
    return found == connection.windows.end() ? nullptr : found->second;
}

LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)); }

// Keys that are the device's buttons rather than typing; true when the key was one of them.
bool DeviceButton(HWND hwnd, KeySym keysym, bool pressed) {
    switch (keysym) {
    case XK_F1:
    case XK_F2:
        if (pressed) PressSoftKey(keysym == XK_F1 ? 0 : 1);
        return true;
    case XK_Home:
        if (pressed) PressHomeKey();
        return true;
    case XK_F3:
    case XK_F4:
        PostMessage(hwnd, WM_NAV_BUTTON, pressed ? 1 : 2, keysym == XK_F3 ? kTalkKey : kEndKey);
        return true;
    default:
        return false;
    }
}

void TranslateKey(HWND hwnd, XKeyEvent& event, bool pressed) {
    char text[8] = {};
    KeySym keysym = NoSymbol;
    const int length = XLookupString(&event, text, sizeof text, &keysym, nullptr);
    if (DeviceButton(hwnd, keysym, pressed)) return;
    const UINT key = VirtualKeyOf(keysym);
    if (key == 0) return;
    Connection& connection = TheConnection();
    bool repeat = false;
    {
        std::lock_guard<std::mutex> lock(connection.mutex);
        repeat = pressed ? !connection.keysDown.insert(event.keycode).second : false;
        if (!pressed) connection.keysDown.erase(event.keycode);
    }
    if (!pressed) {
        SimulateInput(hwnd, WM_KEYUP, key, kReleaseBits | 1);
        return;
    }
    const LPARAM lParam = 1 | (repeat ? kRepeatBit : 0);
    SimulateInput(hwnd, WM_KEYDOWN, key, lParam);
    const auto character = static_cast<unsigned char>(text[0]);
    if (length == 1 && character != 0x7F) SimulateInput(hwnd, WM_CHAR, character, lParam);
}

void Translate(XEvent& event) {
    const HWND hwnd = HandleOf(event.xany.window);
    if (hwnd == nullptr) return;
    switch (event.type) {
    case ButtonPress:
        if (event.xbutton.button == Button1) SimulateInput(hwnd, WM_LBUTTONDOWN, 1, Point(event.xbutton.x, event.xbutton.y));
        break;
    case ButtonRelease:
        if (event.xbutton.button == Button1) SimulateInput(hwnd, WM_LBUTTONUP, 0, Point(event.xbutton.x, event.xbutton.y));
        break;
    case MotionNotify:
        SimulateInput(hwnd, WM_MOUSEMOVE, (event.xmotion.state & Button1Mask) != 0 ? 1 : 0,
                      Point(event.xmotion.x, event.xmotion.y));
        break;
    case KeyPress:
    case KeyRelease:
        TranslateKey(hwnd, event.xkey, event.type == KeyPress);
        break;
    case Expose:
        if (event.xexpose.count == 0) InvalidateRect(hwnd, nullptr, 0);
        break;
    case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == TheConnection().deleteWindow) PostMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

// Gives the owner of a window an eventfd, so that it waits in poll and reads X events.
void WatchDisplay(HWND hwnd) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr || record->owner->wakeDescriptor >= 0) return;
    record->owner->wakeDescriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    Wake(*record->owner);  // a wait already in progress starts again in poll
}

}  // namespace

void WindowCreated(HWND hwnd, int width, int height, bool visible) {
    Connection& connection = TheConnection();
    Display* display = connection.display.load();
    if (display == nullptr || width <= 0 || height <= 0) return;
    const int screen = DefaultScreen(display);
    const ::Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                                static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                                BlackPixel(display, screen), BlackPixel(display, screen));
    XSelectInput(display, window, ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                      ButtonReleaseMask | PointerMotionMask | StructureNotifyMask);
    XSetWMProtocols(display, window, &connection.deleteWindow, 1);
    XStoreName(display, window, "Parvel");
    {
        std::lock_guard<std::mutex> lock(connection.mutex);
        connection.windows[window] = hwnd;
        connection.byHandle[hwnd] = window;
    }
    if (visible) XMapWindow(display, window);
    XFlush(display);
    WatchDisplay(hwnd);
}

void WindowShown(HWND hwnd, bool visible) {
    Connection& connection = TheConnection();
    const std::uintptr_t window = GetXWindow(hwnd);
    if (window == 0) return;
    Display* display = connection.display.load();
    if (visible) {
        XMapWindow(display, window);
    } else {
        XUnmapWindow(display, window);
    }
    XFlush(display);
}

void WindowDestroyed(HWND hwnd) {
    Connection& connection = TheConnection();
    ::Window window = 0;
    {
        std::lock_guard<std::mutex> lock(connection.mutex);
        const auto found = connection.byHandle.find(hwnd);
        if (found == connection.byHandle.end()) return;
        window = found->second;
        connection.byHandle.erase(found);
        connection.windows.erase(window);
    }
    Display* display = connection.display.load();
    XDestroyWindow(display, window);
    XFlush(display);
}

void TranslatePendingEvents() {
    Display* display = TheConnection().display.load();
    if (display == nullptr) return;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        Translate(event);
    }
}

void WaitForWakeOrDisplay(int wakeDescriptor, std::optional<double> seconds) {
    Display* display = TheConnection().display.load();
    pollfd watched[2] = {{wakeDescriptor, POLLIN, 0}, {display != nullptr ? ConnectionNumber(display) : -1, POLLIN, 0}};
    const int timeout = seconds ? static_cast<int>(std::ceil(*seconds * 1000.0)) : -1;
    ::poll(watched, 2, timeout);
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t ignored = ::read(wakeDescriptor, &count, sizeof count);
}

}  // namespace platform::window::x11

namespace platform {

bool ConnectXDisplay() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    window::x11::Connection& connection = window::x11::TheConnection();
    if (connection.display.load() != nullptr) return true;
    XInitThreads();  // the stage's EGL and the window system share the connection
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    // Held keys repeat as presses only, so a repeat is told apart from a release and a new press.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    connection.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    connection.display.store(display);
    return true;
}

void* GetXDisplay() { return window::x11::TheConnection().display.load(); }

std::uintptr_t GetXWindow(HWND hwnd) {
    window::x11::Connection& connection = window::x11::TheConnection();
    std::lock_guard<std::mutex> lock(connection.mutex);
    const auto found = connection.byHandle.find(hwnd);
    return found == connection.byHandle.end() ? 0 : found->second;
}

}  // namespace platform
