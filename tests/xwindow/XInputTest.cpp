// X input becomes window messages; an idle thread with X windows still sleeps.

#include "XvfbServer.h"

#include "kit/FakeClock.h"
#include "kit/IdleUiThread.h"
#include "kit/RecordingWindow.h"

#include "platform/Messages.h"
#include "platform/NavigationDriver.h"
#include "platform/Registry.h"
#include "platform/ShellLibrary.h"
#include "platform/Timers.h"
#include "platform/XDisplay.h"

#include <gmock/gmock.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace xwindowtest {
namespace {

using platform::UINT;
using testing::ElementsAre;
using testkit::RecordingWindow;
using Seen = RecordingWindow::Message;

constexpr UINT kHomeMessage = 102037;

// A second client of the server that sends the window synthetic events, as a user's input would arrive.
class Sender {
public:
    explicit Sender(std::uintptr_t window) : display_(XOpenDisplay(nullptr)), window_(window) {}
    ~Sender() { XCloseDisplay(display_); }

    void Button(bool press, int x, int y) {
        XEvent event{};
        event.xbutton = XButtonEvent{press ? ButtonPress : ButtonRelease, 0, True, display_, window_, 0, 0, 0, x, y,
                                     x, y, press ? 0u : Button1Mask, Button1, True};
        Send(event, press ? ButtonPressMask : ButtonReleaseMask);
    }
    void Motion(int x, int y) {
        XEvent event{};
        event.xmotion = XMotionEvent{MotionNotify, 0, True, display_, window_, 0, 0, 0, x, y, x, y, Button1Mask, 0, True};
        Send(event, PointerMotionMask);
    }
    void Key(KeySym keysym, bool press) {
        XEvent event{};
        event.xkey = XKeyEvent{press ? KeyPress : KeyRelease, 0, True, display_, window_, 0, 0, 0, 0, 0, 0, 0, 0,
                               XKeysymToKeycode(display_, keysym), True};
        Send(event, press ? KeyPressMask : KeyReleaseMask);
    }
    void Exposure() {
        XEvent event{};
        event.xexpose = XExposeEvent{Expose, 0, True, display_, window_, 0, 0, 10, 10, 0};
        Send(event, ExposureMask);
    }
    void CloseButton() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        Send(event, NoEventMask);
    }

private:
    void Send(XEvent& event, long mask) {
        XSendEvent(display_, window_, False, mask, &event);
        XFlush(display_);
    }

    Display* display_;
    std::uintptr_t window_;
};

// Pumps until the window has seen `count` messages of each number.
void PumpUntil(const RecordingWindow& window, std::initializer_list<std::pair<UINT, std::size_t>> messages) {
    const auto seenAll = [&] {
        for (const auto& [message, count] : messages) {
            if (window.messages(message).size() < count) return false;
        }
        return true;
    };
    platform::MSG msg{};
    // Bounded by a guard only: the events come from another connection and arrive when they arrive, and a busy
    // machine may hold the server back for seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!seenAll() && std::chrono::steady_clock::now() < giveUp) {
        platform::MsgWaitForMessages(10);
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&msg);
    }
}

// The input messages, or the posted ones (soft keys, home, the driver's button, close), in order.
std::vector<Seen> Received(const RecordingWindow& window, bool input) {
    std::vector<Seen> seen;
    for (const Seen& m : window.messages()) {
        const bool pointer = m.message >= platform::WM_MOUSEMOVE && m.message <= platform::WM_LBUTTONUP;
        const bool key = m.message >= platform::WM_KEYDOWN && m.message <= platform::WM_CHAR;
        const bool posted = m.message == platform::WM_COMMAND || m.message == kHomeMessage ||
                            m.message == platform::WM_NAV_BUTTON || m.message == platform::WM_CLOSE;
        if (input ? pointer || key : posted) seen.push_back(m);
    }
    return seen;
}

class XInput : public testing::Test {
protected:
    void SetUp() override {
        if (!ConnectToXvfb()) GTEST_SKIP() << "no Xvfb";
    }
};

TEST_F(XInput, EventsBecomeTheWindowsMessages) {
    RecordingWindow window;
    window.setHandler([](UINT message, platform::WPARAM, platform::LPARAM) -> std::optional<platform::LRESULT> {
        return message == platform::WM_CLOSE ? std::optional<platform::LRESULT>(0) : std::nullopt;
    });
    const std::uintptr_t xWindow = platform::GetXWindow(window.hwnd());
    ASSERT_NE(xWindow, 0u);
    platform::SHMENUBARINFO menu{36, window.hwnd(), 4, 102, nullptr, 0, 0, nullptr, 0};
    platform::shell_library::Entry34(&menu);
    platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"ControlPanel\\Keybd\\ChangeHomeByPostMessage",
                                    RecordingWindow::kClassName, kHomeMessage);
    Sender user(xWindow);
    user.Button(true, 10, 20);
    user.Motion(11, 21);
    user.Motion(12, 22);
    user.Motion(13, 23);
    user.Button(false, 14, 24);
    user.Key(XK_a, true);
    user.Key(XK_a, true);
    user.Key(XK_a, false);
    user.Key(XK_Return, true);
    user.Key(XK_F1, true);
    user.Key(XK_F1, false);
    user.Key(XK_F2, true);
    user.Key(XK_Home, true);
    user.Key(XK_F3, true);
    user.Key(XK_F4, false);
    user.CloseButton();
    PumpUntil(window, {{platform::WM_CLOSE, 1}, {platform::WM_CHAR, 3}});

    const auto at = [](int x, int y) { return platform::MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)); };
    constexpr platform::LPARAM kRepeat = platform::LPARAM{1} << 30;
    constexpr platform::LPARAM kUp = (platform::LPARAM{1} << 30) | (platform::LPARAM{1} << 31) | 1;
    const auto menuBar = reinterpret_cast<platform::LPARAM>(menu.hwndMB);
    EXPECT_THAT(Received(window, false),
                ElementsAre(Seen{platform::WM_COMMAND, 40000, menuBar}, Seen{platform::WM_COMMAND, 40001, menuBar},
                            Seen{kHomeMessage, 0, 0}, Seen{platform::WM_NAV_BUTTON, 1, 114},
                            Seen{platform::WM_NAV_BUTTON, 2, 115}, Seen{platform::WM_CLOSE, 0, 0}));
    EXPECT_THAT(Received(window, true),
                ElementsAre(Seen{platform::WM_LBUTTONDOWN, 1, at(10, 20)}, Seen{platform::WM_MOUSEMOVE, 1, at(13, 23)},
                            Seen{platform::WM_LBUTTONUP, 0, at(14, 24)}, Seen{platform::WM_KEYDOWN, 65, 1},
                            Seen{platform::WM_CHAR, 97, 1}, Seen{platform::WM_KEYDOWN, 65, 1 | kRepeat},
                            Seen{platform::WM_CHAR, 97, 1 | kRepeat}, Seen{platform::WM_KEYUP, 65, kUp},
                            Seen{platform::WM_KEYDOWN, 13, 1}, Seen{platform::WM_CHAR, 13, 1}));

    platform::ShowWindow(window.hwnd(), platform::SW_SHOW);
    platform::ValidateRect(window.hwnd(), nullptr);
    window.clear();
    user.Exposure();
    PumpUntil(window, {{platform::WM_PAINT, 1}});
    EXPECT_FALSE(window.messages(platform::WM_PAINT).empty()) << "exposure repaints";

    // A key held down stays down for the process, and its next press would be a repeat: Return goes up again, so
    // that a repeated run types as this one did.
    window.clear();
    user.Key(XK_Return, true);
    user.Key(XK_Return, false);
    PumpUntil(window, {{platform::WM_KEYUP, 1}});
    EXPECT_EQ(window.messages(platform::WM_KEYUP).size(), 1u);
}

TEST_F(XInput, AnIdleThreadWithXWindowsWakesOnlyForAPostOrADueTimer) {
    testkit::FakeClock clock;
    testkit::IdleUiThread ui;
    ASSERT_NE(platform::GetXWindow(ui.hwnd()), 0u);
    // The round trip collects what the server still had to say about the new window and the keyboard set-up,
    // so that the thread is idle from here on.
    ui.Run([&ui] {
        platform::SetTimer(ui.hwnd(), 1, 500, nullptr);
        XSync(static_cast<Display*>(platform::GetXDisplay()), False);
    });
    // A loaded server may still deliver a late start-up event after the round trip: idle means a quiet 50 ms,
    // which a thread that wakes on its own never reaches.
    std::uint64_t idle = ui.wakeUps();
    for (int round = 0; round < 20; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (ui.wakeUps() == idle) break;
        idle = ui.wakeUps();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ui.wakeUps(), idle);

    platform::PostMessage(ui.hwnd(), platform::WM_APP + 7, 0, 0);
    ASSERT_TRUE(ui.WaitForMessages(platform::WM_APP + 7, 1));
    EXPECT_EQ(ui.wakeUps(), idle + 1);

    clock.AdvanceMilliseconds(500);
    ASSERT_TRUE(ui.WaitForMessages(platform::WM_TIMER, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ui.wakeUps(), idle + 2);
}

}  // namespace
}  // namespace xwindowtest
