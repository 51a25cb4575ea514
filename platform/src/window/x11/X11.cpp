// The X server connection, the X windows of top-level windows, and their events as window messages.

#include "X11.h"

#include "../WindowSystem.h"
#include "DisplayWatch.h"
#include "KeyMap.h"
#include "platform/DeviceEvents.h"
#include "platform/EventCounter.h"
#include "platform/NavigationDriver.h"
#include "platform/ThreadStart.h"
#include "platform/XDisplay.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace platform::window::x11 {
namespace {

constexpr LPARAM kTalkKey = 114;
constexpr LPARAM kEndKey = 115;
constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
constexpr LPARAM kReleaseBits = (LPARAM{1} << 30) | (LPARAM{1} << 31);

struct Connection {
    std::atomic<Display*> display{nullptr};
    // Set by the display's watch when the connection hung up, or by Xlib's exit handler when a call met the
    // break first; from then on no X call is made on the display.
    std::atomic<bool> lost{false};
    std::atomic<bool> lossReported{false};
    std::atomic<XDisplayLostHandler> lostHandler{nullptr};
    std::atomic<XDriverFaultHandler> faultHandler{nullptr};
    // Where a thread that failed for good on the lost display tells the watch: made with the connection and never
    // closed, so a fault handler may write to it whenever it runs.
    std::atomic<int> faults{-1};
    std::atomic<bool> faultReported{false};
    std::atomic<bool> watching{false};  // while the watch runs to hear a fault
    XIOErrorHandler otherDisplaysHandler = nullptr;  // Xlib's own, for connections that are not this one
    Atom deleteWindow = 0;
    std::mutex mutex;  // guards the maps; never held while calling into the window system
    std::map<::Window, HWND> windows;
    std::map<HWND, ::Window> byHandle;
    std::set<unsigned> keysDown;
    std::mutex watchMutex;  // guards the watch's lifetime against a wake from Xlib's exit handler
    std::unique_ptr<DisplayWatch> watch;
};

Connection& TheConnection() {
    static Connection* const connection = new Connection;  // X may still be used during exit
    return *connection;
}

// The connection while it works; null when never made or lost.
Display* LiveDisplay() {
    Connection& connection = TheConnection();
    return connection.lost.load() ? nullptr : connection.display.load();
}

// While a thread opens the display for ConnectXDisplayWithin: what it tells the waiting caller when the server
// goes during the connection's set-up, inside XOpenDisplay, where no exit handler of ours is in place yet.
struct OpeningAttempt {
    std::atomic<bool>* broken = nullptr;
    int done = -1;
};
thread_local OpeningAttempt t_opening;

// Xlib's I/O error handler, process-wide: it must not return for a connection whose exit handler exits. For
// this connection it returns, and Xlib then calls LeaveLostDisplay instead of exiting. A connection broken while
// ConnectXDisplayWithin's thread sets it up would end the process in Xlib: that thread tells its caller and waits
// for the process's end instead. Any other connection (one a test or the stage opened itself) gets Xlib's own
// handler, which reports and exits as before.
int OnBrokenConnection(Display* display) {
    Connection& connection = TheConnection();
    if (display == connection.display.load()) return 0;
    if (t_opening.broken != nullptr) {
        t_opening.broken->store(true);
        AddToEventCounter(t_opening.done);
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    return connection.otherDisplaysHandler(display);
}

// The connection's exit handler: Xlib has marked the display dead (every later Xlib call on it returns at once)
// and the call that met the break returns to its caller. The loss is only recorded here, inside Xlib; the
// display's watch (or the thread that pumps the display's events) reports it.
void LeaveLostDisplay(Display*, void*) {
    Connection& connection = TheConnection();
    connection.lost.store(true);
    const std::lock_guard<std::mutex> lock(connection.watchMutex);
    if (connection.watch != nullptr) connection.watch->Wake();
}

// Once per process, on the display's watch or the thread that pumps the display's events (whichever comes
// first), outside the window system's lock: the X windows are forgotten (their server is gone) and the
// program's handler runs.
void ReportLoss() {
    Connection& connection = TheConnection();
    if (!connection.lost.load() || connection.lossReported.exchange(true)) return;
    {
        std::lock_guard<std::mutex> lock(connection.mutex);
        connection.windows.clear();
        connection.byHandle.clear();
        connection.keysDown.clear();
    }
    if (const XDisplayLostHandler handler = connection.lostHandler.load()) handler();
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

// The display's watch found the connection hung up: no X call is made from now on, so a frame about to be
// swapped is not, then the loss is reported.
void OnHangUp() {
    TheConnection().lost.store(true);
    ReportLoss();
}

// A thread failed for good on the lost connection (ReportXDriverFault): the program ends without it.
void OnDriverFault() {
    if (const XDriverFaultHandler handler = TheConnection().faultHandler.load()) handler();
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
    Display* display = LiveDisplay();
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
    const std::uintptr_t window = GetXWindow(hwnd);
    Display* display = LiveDisplay();
    if (window == 0 || display == nullptr) return;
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
    Display* display = LiveDisplay();
    if (display == nullptr) return;
    XDestroyWindow(display, window);
    XFlush(display);
}

void TranslatePendingEvents() {
    Connection& connection = TheConnection();
    if (Display* display = LiveDisplay()) {
        while (!connection.lost.load() && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Translate(event);
        }
    }
    ReportLoss();
}

bool DriverFaultReported() { return TheConnection().faultReported.load(); }

void WaitForWakeOrDisplay(int wakeDescriptor, std::optional<double> seconds) {
    Display* display = LiveDisplay();
    pollfd watched[2] = {{wakeDescriptor, POLLIN, 0}, {display != nullptr ? ConnectionNumber(display) : -1, POLLIN, 0}};
    const int timeout = seconds ? static_cast<int>(std::ceil(*seconds * 1000.0)) : -1;
    ::poll(watched, 2, timeout);
    TakeEventCount(wakeDescriptor);
}

}  // namespace platform::window::x11

namespace platform {

bool ConnectXDisplay() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    window::x11::Connection& connection = window::x11::TheConnection();
    if (connection.lost.load()) return false;
    if (connection.display.load() != nullptr) return true;
    XInitThreads();  // the stage's EGL and the window system share the connection
    // Before the opening: the server may go while XOpenDisplay sets the connection up.
    if (connection.otherDisplaysHandler == nullptr) {
        connection.otherDisplaysHandler = XSetIOErrorHandler(nullptr);
        XSetIOErrorHandler(&window::x11::OnBrokenConnection);
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    // A broken connection ends the process inside Xlib by default, from whatever call met it; this one returns
    // from that call instead, so the program can end in its own order (libX11 1.7 and later). Before the first
    // request that waits for a reply: the server may go during the set-up too.
    connection.display.store(display);
    XSetIOErrorExitHandler(display, &window::x11::LeaveLostDisplay, nullptr);
    // Held keys repeat as presses only, so a repeat is told apart from a release and a new press.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    connection.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    connection.faults.store(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    {
        const std::lock_guard<std::mutex> watchLock(connection.watchMutex);
        connection.watch = std::make_unique<window::x11::DisplayWatch>(
            ConnectionNumber(display), connection.faults.load(), &window::x11::OnHangUp, &window::x11::OnDriverFault);
        connection.watching.store(true);
    }
    std::atexit(&EndXDisplayWatch);
    return true;
}

XDisplayOpening ConnectXDisplayWithin(DWORD milliseconds, int cut) {
    // Shared with the opening thread, which may outlive this call (blocked in Xlib for good).
    struct Attempt {
        std::atomic<bool> connected{false};
        std::atomic<bool> broken{false};  // the server went during the set-up: the thread never comes back
        int done = ::eventfd(0, EFD_CLOEXEC);
        ~Attempt() {
            if (done >= 0) ::close(done);
        }
    };
    auto attempt = std::make_shared<Attempt>();
    if (attempt->done < 0) return ConnectXDisplay() ? XDisplayOpening::Connected : XDisplayOpening::Failed;
    std::thread opening = StartThread([attempt] {
        window::x11::t_opening = {&attempt->broken, attempt->done};
        attempt->connected.store(ConnectXDisplay());
        window::x11::t_opening = {};
        AddToEventCounter(attempt->done);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        pollfd watched[2] = {{attempt->done, POLLIN, 0}, {cut, POLLIN, 0}};
        const int ready = ::poll(watched, 2, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if ((watched[0].revents & POLLIN) != 0) {
            if (!attempt->broken.load()) break;
            // Held in the set-up's failure for good, as a server that never answers holds it.
            opening.detach();
            return XDisplayOpening::NoAnswer;
        }
        if (ready != 0 && watched[1].revents == 0) continue;
        // Blocked in Xlib, maybe for good: it owns only its share of the attempt, and the process ends.
        opening.detach();
        return ready == 0 ? XDisplayOpening::NoAnswer : XDisplayOpening::Cut;
    }
    opening.join();
    return attempt->connected.load() ? XDisplayOpening::Connected : XDisplayOpening::Failed;
}

void EndXDisplayWatch() {
    window::x11::Connection& connection = window::x11::TheConnection();
    std::unique_ptr<window::x11::DisplayWatch> watch;
    {
        const std::lock_guard<std::mutex> lock(connection.watchMutex);
        connection.watching.store(false);
        watch = std::move(connection.watch);
    }
}

void SetXDisplayLostHandler(XDisplayLostHandler handler) { window::x11::TheConnection().lostHandler.store(handler); }

bool XDisplayLost() { return XDisplayLostWithin(0); }

bool XDisplayLostWithin(unsigned milliseconds) {
    Display* const display = window::x11::LiveDisplay();
    if (display == nullptr) return window::x11::TheConnection().lost.load();
    // The server's end shows on the socket the moment it goes, before the watch has woken to mark it: a driver
    // call about to start on it is skipped then, not left to fault or hang on the broken connection.
    pollfd connection{ConnectionNumber(display), POLLRDHUP, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        const int ready = ::poll(&connection, 1, timeout);
        if (ready == 1) return connection.revents != 0;
        if (ready == 0 || errno != EINTR) return window::x11::TheConnection().lost.load();
    }
}

void SetXDriverFaultHandler(XDriverFaultHandler handler) { window::x11::TheConnection().faultHandler.store(handler); }

bool ReportXDriverFault() {
    window::x11::Connection& connection = window::x11::TheConnection();
    if (!connection.watching.load() || connection.faults.load() < 0) return false;
    connection.faultReported.store(true);
    AddToEventCounter(connection.faults.load());
    return true;
}

void* GetXDisplay() { return window::x11::LiveDisplay(); }

std::uintptr_t GetXWindow(HWND hwnd) {
    window::x11::Connection& connection = window::x11::TheConnection();
    std::lock_guard<std::mutex> lock(connection.mutex);
    const auto found = connection.byHandle.find(hwnd);
    return found == connection.byHandle.end() ? 0 : found->second;
}

}  // namespace platform
