// Windows: classes, creation and destruction, properties, painting, visibility and the foreground window.

#include "QueueFixture.h"
#include "WindowThread.h"
#include "kit/RecordingWindow.h"

#include <gmock/gmock.h>

#include <cstdint>

namespace windowtest {
namespace {

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets the lowest bit of a handle value. VisibilityAndForeground passes such a handle to
// SetForegroundWindow and expects GetForegroundWindow to report the plain one.
HWND WithLowBit(HWND hwnd) { return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(hwnd) | 1u); }

// A window class whose procedure logs into a list the test owns (through the create parameter).
struct Log {
    // Windows created with the same Log append to one list, so the entries of a parent and its
    // child stand in the order in which the messages arrived.
    std::vector<std::pair<HWND, UINT>> entries;
    // The procedure's answer to WM_CREATE: 0 lets the creation go on, -1 makes it fail.
    LRESULT createResult = 0;
    // Overwritten at each WM_DESTROY, so with several windows it holds the answer for the last one
    // destroyed.
    bool windowAliveDuringDestroy = false;
};

// Finds its Log through the window's user value, which it fills in itself at WM_CREATE. While that
// value is zero, messages go to the default handling unlogged.
LRESULT LoggingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        // Must come before the lookup below; otherwise WM_CREATE would find no log, would not be
        // recorded and could not return createResult.
        SetWindowLongPtr(hwnd, GWLP_USERDATA,
                         reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams));
    }
    auto* log = reinterpret_cast<Log*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (log == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    log->entries.emplace_back(hwnd, message);
    if (message == WM_DESTROY) log->windowAliveDuringDestroy = IsWindow(hwnd) != 0;
    if (message == WM_CREATE) return log->createResult;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The logging class is registered once for the suite and removed after its last test, so the tests
// share the class but each brings its own Log. The registered name is in mixed case while Create
// uses lower case, so each window made here also relies on class names matching without case.
class Windows : public QueueFixture {
protected:
    static void SetUpTestSuite() {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &LoggingProcedure;
        windowClass.lpszClassName = u"TestLoggingWindow";
        ASSERT_NE(RegisterClass(&windowClass), 0);
    }
    static void TearDownTestSuite() { UnregisterClass(u"TestLoggingWindow", nullptr); }

    // The window keeps the bare address of log, so the log must live until the window is
    // destroyed. PropertiesOfAWindow depends on the position 10, 20 and the size 300 by 200.
    static HWND Create(Log& log, HWND parent = nullptr, const char16_t* title = u"") {
        return CreateWindow(u"testloggingwindow", title, 0, 10, 20, 300, 200, parent, nullptr, nullptr, &log);
    }
};

TEST_F(Windows, LifecycleMessagesComeInThePlatformOrder) {
    Log log;
    const HWND parent = Create(log);
    const HWND child = Create(log, parent);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent);

    // Destroying the parent takes the child with it. WM_DESTROY runs from the parent down,
    // WM_NCDESTROY from the child up, so the parent's first and last messages enclose those of the
    // child.
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_THAT(log.entries, ElementsAre(std::pair(parent, WM_CREATE), std::pair(child, WM_CREATE),
                                         std::pair(parent, WM_DESTROY), std::pair(child, WM_DESTROY),
                                         std::pair(child, WM_NCDESTROY), std::pair(parent, WM_NCDESTROY)));
    // The child was the last to write this flag, so the check says that the child still existed
    // during its own WM_DESTROY.
    EXPECT_TRUE(log.windowAliveDuringDestroy);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(parent)) << "a second destruction finds nothing";
}

TEST_F(Windows, RefusedCreationDestroysTheWindowAgain) {
    Log log;
    // The window already exists when WM_CREATE is sent, so a refusal has to tear it down: the log
    // holds WM_CREATE, WM_DESTROY and WM_NCDESTROY. Create returns null, which leaves the first
    // log entry as the place to get the handle from.
    log.createResult = -1;
    EXPECT_EQ(Create(log), nullptr);
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[1].second, WM_DESTROY);
    EXPECT_EQ(log.entries[2].second, WM_NCDESTROY);
    EXPECT_FALSE(IsWindow(log.entries[0].first));
}

TEST_F(Windows, ClassesAreNamedWithoutCase) {
    WNDCLASS duplicate{};
    duplicate.lpfnWndProc = &LoggingProcedure;
    duplicate.lpszClassName = u"TESTLOGGINGWINDOW";
    EXPECT_EQ(RegisterClass(&duplicate), 0) << "the class exists under another case";
    WNDCLASS withoutProcedure{};
    withoutProcedure.lpszClassName = u"TestNoProcedure";
    EXPECT_EQ(RegisterClass(&withoutProcedure), 0);
    EXPECT_EQ(CreateWindow(u"TestNoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Windows, PropertiesOfAWindow) {
    Log log;
    const HWND hwnd = Create(log, nullptr, u"Start");
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&log));
    // SetWindowLongPtr returns the value it replaces. From here until the pointer is put back at
    // the end of the test, the user value is no Log address, and LoggingProcedure would use 42 as
    // one for any message it received.
    EXPECT_EQ(SetWindowLongPtr(hwnd, GWLP_USERDATA, 42), reinterpret_cast<LONG_PTR>(&log));
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), 42);
    EXPECT_EQ(GetWindowLongPtr(hwnd, 0), 0) << "only the user value is kept";

    char16_t name[8];
    // The count of 8 includes the terminator, which leaves 7 characters of the name. They come in
    // the case used at registration, not in the lower case that Create passed.
    EXPECT_EQ(GetClassName(hwnd, name, 8), 7) << "cut to the buffer, terminated";
    EXPECT_EQ(std::u16string(name), u"TestLog");

    RECT rect{};
    ASSERT_TRUE(GetWindowRect(hwnd, &rect));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    // The edges are position plus size: 10 + 300 = 310 and 20 + 200 = 220. The client area below
    // starts at zero and has the same size, so nothing is taken off for a frame.
    EXPECT_EQ(rect.right, 310);
    EXPECT_EQ(rect.bottom, 220);
    ASSERT_TRUE(GetClientRect(hwnd, &rect));
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);

    // DestroyWindow calls the procedure before it returns, so the pointer must be valid again by
    // now.
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&log));
    DestroyWindow(hwnd);
}

TEST_F(Windows, FindWindowMatchesClassAndTitleWithoutCase) {
    Log log;
    const HWND first = Create(log, nullptr, u"Start");
    const HWND second = Create(log, nullptr, u"Other");
    const struct {
        // A null class name or title matches any window. The first case fits both windows and
        // expects the one created first.
        const char16_t* className;
        const char16_t* title;
        HWND expected;
    } cases[] = {
        {u"TESTLOGGINGWINDOW", nullptr, first},
        {u"TestLoggingWindow", u"other", second},
        {nullptr, u"OTHER", second},
        {u"TestLoggingWindow", u"Missing", nullptr},
        {u"TestNoSuchClass", nullptr, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(FindWindow(c.className, c.title), c.expected);
    DestroyWindow(first);
    EXPECT_EQ(FindWindow(u"TestLoggingWindow", nullptr), second) << "a destroyed window is not found";
    DestroyWindow(second);
}

TEST_F(Windows, HandlesOfDestroyedWindowsStayInvalid) {
    HWND gone = nullptr;
    {
        testkit::RecordingWindow window;
        gone = window.hwnd();
    }
    testkit::RecordingWindow later;
    // If the new window took over the old handle value, the calls below would reach it instead of
    // failing.
    EXPECT_NE(later.hwnd(), gone);
    EXPECT_FALSE(IsWindow(gone));
    const struct {
        const char* name;
        // The calls run while the table is being built; the loop afterwards only reports the
        // results.
        bool result;
    } uses[] = {
        {"PostMessage", PostMessage(gone, WM_USER, 0, 0) != 0},
        {"SendMessage", SendMessage(gone, WM_USER, 0, 0) != 0},
        {"SimulateInput", SimulateInput(gone, WM_KEYDOWN, 0, 0) != 0},
        {"SetTimer", SetTimer(gone, 1, 10, nullptr) != 0},
        {"KillTimer", KillTimer(gone, 1) != 0},
        {"InvalidateRect", InvalidateRect(gone, nullptr, 0) != 0},
        {"ShowWindow", ShowWindow(gone, SW_SHOW) != 0},
        {"SetForegroundWindow", SetForegroundWindow(gone) != 0},
    };
    for (const auto& use : uses) EXPECT_FALSE(use.result) << use.name;
}

TEST_F(Windows, QueuedMessagesOfADestroyedWindowAreDropped) {
    testkit::RecordingWindow kept;
    HWND dropped = nullptr;
    {
        testkit::RecordingWindow doomed;
        dropped = doomed.hwnd();
        PostMessage(doomed.hwnd(), WM_USER + 1, 0, 0);
        // Posted between two messages for the other window, to show that the queue is filtered by
        // window and not emptied as a whole.
        PostMessage(kept.hwnd(), WM_USER + 2, 0, 0);
        SimulateInput(doomed.hwnd(), WM_KEYDOWN, 0, 0);
        SetTimer(doomed.hwnd(), 5, 10, nullptr);
        PostMessage(doomed.hwnd(), WM_USER + 3, 0, 0);
    }
    // The timer's period is 10 ms, so timer 5 would be due by now if it had outlived its window.
    clock_.AdvanceMilliseconds(10);
    const std::vector<MSG> left = Pump();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].hwnd, kept.hwnd());
    EXPECT_EQ(left[0].message, WM_USER + 2u);
    EXPECT_NE(left[0].hwnd, dropped);
}

TEST_F(Windows, OnlyTheOwningThreadDestroysAWindow) {
    WindowThread other;
    // The window was created on the thread inside other, so the call from the test's thread must
    // fail and leave it alone.
    EXPECT_FALSE(DestroyWindow(other.hwnd()));
    EXPECT_TRUE(IsWindow(other.hwnd()));
}

TEST_F(Windows, DefaultHandlingOfCloseDestroys) {
    testkit::RecordingWindow window;
    // Posting only queues the message. The window goes when Pump gets to it and the default
    // handling of WM_CLOSE calls DestroyWindow, and the recorded numbers stay readable after that.
    PostMessage(window.hwnd(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(window.hwnd()));
    EXPECT_THAT(window.numbers(), ElementsAre(WM_CREATE, WM_CLOSE, WM_DESTROY, WM_NCDESTROY));
}

TEST_F(Windows, PaintComesForVisibleInvalidWindowsUntilValidated) {
    testkit::RecordingWindow window;
    InvalidateRect(window.hwnd(), nullptr, 0);
    EXPECT_THAT(Pump(), IsEmpty()) << "a hidden window is not painted";

    ShowWindow(window.hwnd(), SW_SHOW);
    EXPECT_THAT(Numbers(Pump()), ElementsAre(WM_PAINT)) << "the default handling validates";

    // A procedure that does not validate gets WM_PAINT again at every look.
    window.setHandler([](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering WM_PAINT here keeps it from the default handling, which would validate the
        // window, so the area stays invalid after each dispatch.
        return message == WM_PAINT ? std::optional<LRESULT>(0) : std::nullopt;
    });
    InvalidateRect(window.hwnd(), nullptr, 0);
    MSG msg{};
    // PM_REMOVE does not use WM_PAINT up, because the message is made anew from the invalid area.
    // Only validating the window ends the series.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_PAINT);
        DispatchMessage(&msg);
    }
    EXPECT_TRUE(ValidateRect(window.hwnd(), nullptr));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Windows, UpdateAreasGrowAndAreValidatedWhole) {
    testkit::RecordingWindow window(u"", WS_VISIBLE);
    // A window created visible needs painting at once; this takes care of that, so the update area
    // below is made up of the two rectangles alone.
    Pump();
    const RECT first{10, 10, 20, 20};
    const RECT second{50, 5, 60, 15};
    InvalidateRect(window.hwnd(), &first, 0);
    // One request to erase is enough: the first call passed 0 and this one 1, and fErase comes out
    // true.
    InvalidateRect(window.hwnd(), &second, 1);

    // Covers just the first rectangle. The update area is kept as one rectangle around both, from
    // 10, 5 to 60, 20, so validating a part takes nothing away and rcPaint still reports the
    // whole.
    const RECT partial{10, 10, 20, 20};
    ValidateRect(window.hwnd(), &partial);
    MSG msg{};
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "part of the area is still invalid";

    PAINTSTRUCT paint{};
    EXPECT_NE(BeginPaint(window.hwnd(), &paint), nullptr);
    EXPECT_TRUE(paint.fErase);
    EXPECT_EQ(paint.rcPaint.left, 10);
    EXPECT_EQ(paint.rcPaint.top, 5);
    EXPECT_EQ(paint.rcPaint.right, 60);
    EXPECT_EQ(paint.rcPaint.bottom, 20);
    EXPECT_TRUE(EndPaint(window.hwnd(), &paint));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(Windows, UpdateWindowPaintsAtOnce) {
    testkit::RecordingWindow window(u"", WS_VISIBLE);
    // Drops what was recorded during creation, so that the lists below hold nothing but paints.
    window.clear();
    // WM_PAINT reaches the procedure inside this call, without a message loop.
    EXPECT_TRUE(UpdateWindow(window.hwnd()));
    EXPECT_THAT(window.numbers(), ElementsAre(WM_PAINT));
    EXPECT_TRUE(UpdateWindow(window.hwnd()));
    EXPECT_THAT(window.numbers(), ElementsAre(WM_PAINT)) << "a valid window is not painted again";
}

TEST_F(Windows, VisibilityAndForeground) {
    testkit::RecordingWindow shell;
    EXPECT_FALSE(IsWindowVisible(shell.hwnd()));
    // ShowWindow returns whether the window was visible before, not whether the call worked, so
    // showing it gives false and hiding it gives true.
    EXPECT_FALSE(ShowWindow(shell.hwnd(), SW_SHOWNORMAL)) << "it was hidden";
    EXPECT_TRUE(IsWindowVisible(shell.hwnd()));
    EXPECT_TRUE(ShowWindow(shell.hwnd(), SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(shell.hwnd()));

    // The window is hidden again at this point and the handle has its low bit set; neither keeps
    // it from becoming the foreground window.
    EXPECT_TRUE(SetForegroundWindow(WithLowBit(shell.hwnd())));
    EXPECT_EQ(GetForegroundWindow(), shell.hwnd());
    EXPECT_EQ(GetActiveWindow(), shell.hwnd());
    {
        WindowThread other;
        SetForegroundWindow(other.hwnd());
        EXPECT_EQ(GetForegroundWindow(), other.hwnd());
        EXPECT_EQ(GetActiveWindow(), nullptr) << "the active window is the foreground window of this thread only";
    }
    // Leaving the scope destroyed the other thread's window. The foreground does not fall back to
    // shell, although that window still exists.
    EXPECT_EQ(GetForegroundWindow(), nullptr) << "a destroyed foreground window leaves none";
}

TEST_F(Windows, CaptureFollowsTheLastCaller) {
    testkit::RecordingWindow first;
    testkit::RecordingWindow second;
    // SetCapture returns the previous holder: null first, then the first window. Releasing clears
    // the capture and does not give it back to the first window.
    EXPECT_EQ(SetCapture(first.hwnd()), nullptr);
    EXPECT_EQ(SetCapture(second.hwnd()), first.hwnd());
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace windowtest
