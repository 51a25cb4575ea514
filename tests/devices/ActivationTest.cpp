// The activation model and the simulated windows of other programs.

#include "kit/RecordingWindow.h"

#include "platform/ForeignWindow.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <gmock/gmock.h>

namespace devicestest {
namespace {

using namespace platform;
using testing::ElementsAre;
using testkit::RecordingWindow;

using Seen = RecordingWindow::Message;

// Posted messages reach a window procedure only when dispatched. PeekMessage returns at once on an
// empty queue, so this ends instead of blocking.
void Pump() {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// Keeps the order of arrival, since the tests expect WM_NCACTIVATE ahead of WM_ACTIVATE.
std::vector<Seen> Activations(const RecordingWindow& window) {
    std::vector<Seen> seen;
    for (const Seen& m : window.messages()) {
        if (m.message == WM_ACTIVATE || m.message == WM_NCACTIVATE) seen.push_back(m);
    }
    return seen;
}

LPARAM L(HWND hwnd) { return reinterpret_cast<LPARAM>(hwnd); }

TEST(Activation, ShowingAndHidingMoveTheForegroundWithItsMessages) {
    RecordingWindow shell;
    RecordingWindow other;
    ShowWindow(shell.hwnd(), SW_SHOWNORMAL);
    // The last field is the window on the other side of the change; it is 0 here because no window
    // was in the foreground before.
    EXPECT_THAT(Activations(shell), ElementsAre(Seen{WM_NCACTIVATE, 1, 0}, Seen{WM_ACTIVATE, WA_ACTIVE, 0}));
    EXPECT_EQ(GetForegroundWindow(), shell.hwnd());

    shell.clear();
    ShowWindow(other.hwnd(), SW_SHOW);
    EXPECT_THAT(Activations(shell), ElementsAre(Seen{WM_NCACTIVATE, 0, 0}, Seen{WM_ACTIVATE, WA_INACTIVE, L(other.hwnd())}));
    EXPECT_THAT(Activations(other),
                ElementsAre(Seen{WM_NCACTIVATE, 1, 0}, Seen{WM_ACTIVATE, WA_ACTIVE, L(shell.hwnd())}));

    shell.clear();
    other.clear();
    ShowWindow(shell.hwnd(), SW_SHOW);
    ShowWindow(shell.hwnd(), SW_SHOW);
    // Two messages for two calls: the first show takes the foreground back from the other window,
    // the second finds the shell already there.
    EXPECT_EQ(Activations(shell).size(), 2u) << "showing the foreground window again changes nothing";

    shell.clear();
    ShowWindow(shell.hwnd(), SW_MINIMIZE);
    // The high word of wParam marks the window as minimized, so the value is 0x10000 rather than
    // plain WA_INACTIVE. The other window, though visible, does not inherit the foreground.
    EXPECT_THAT(Activations(shell), ElementsAre(Seen{WM_NCACTIVATE, 0, 0}, Seen{WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0}));
    EXPECT_EQ(GetForegroundWindow(), nullptr);

    other.clear();
    ShowWindow(other.hwnd(), SW_SHOWNOACTIVATE);
    ShowWindow(other.hwnd(), SW_HIDE);
    EXPECT_THAT(Activations(other), ElementsAre()) << "neither shown with activation nor the foreground window";

    // A handle with its lowest bit set must still reach its window, and the window is activated
    // even though it was hidden just above.
    EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(other.hwnd()) | 1)));
    EXPECT_THAT(Activations(other), ElementsAre(Seen{WM_NCACTIVATE, 1, 0}, Seen{WM_ACTIVATE, WA_ACTIVE, 0}));
}

// Showing a window that has a parent leaves the foreground alone; it takes an explicit
// SetForegroundWindow to make it active.
TEST(Activation, ChildWindowsShowWithoutTakingTheForeground) {
    RecordingWindow shell;
    ShowWindow(shell.hwnd(), SW_SHOW);
    ForeignWindow dialog(u"Dialog", u"", shell.hwnd(), u"");
    ShowWindow(dialog.hwnd(), SW_SHOW);
    EXPECT_EQ(GetForegroundWindow(), shell.hwnd());
    SetForegroundWindow(dialog.hwnd());
    EXPECT_EQ(GetActiveWindow(), dialog.hwnd());
    EXPECT_EQ(GetParent(GetActiveWindow()), shell.hwnd()) << "the parent chain leads to the shell";
}

TEST(ForeignWindows, BelongToTheirProgramsAndRecordWhatTheyReceive) {
    RecordingWindow shell;
    ForeignWindow desktop(u"DesktopExplorerWindow", u"Desktop", nullptr, u"\\Windows\\shell32.exe");
    ForeignWindow services(u"PhoneHost", u"", nullptr, u"\\windows\\services.exe");
    ForeignWindow dialer(u"Dialer", u"", services.hwnd(), u"\\windows\\services.exe");
    // The path differs from that of the other two in case alone, which must not make it a separate
    // process.
    ForeignWindow edit(u"sbedit", u"", services.hwnd(), u"\\WINDOWS\\SERVICES.EXE");

    DWORD own = 0;
    DWORD desktopProcess = 0;
    DWORD servicesProcess = 0;
    DWORD editProcess = 0;
    EXPECT_EQ(GetWindowThreadProcessId(shell.hwnd(), &own), GetCurrentThreadId());
    EXPECT_EQ(own, GetCurrentProcessId());
    GetWindowThreadProcessId(desktop.hwnd(), &desktopProcess);
    GetWindowThreadProcessId(services.hwnd(), &servicesProcess);
    GetWindowThreadProcessId(edit.hwnd(), &editProcess);
    EXPECT_NE(desktopProcess, own);
    EXPECT_NE(desktopProcess, servicesProcess);
    EXPECT_EQ(servicesProcess, editProcess) << "one program file, one process";

    char16_t name[260];
    ASSERT_GT(GetProcessModuleFileName(servicesProcess, name, 260), 0u);
    EXPECT_EQ(std::u16string(name), u"\\windows\\services.exe");
    EXPECT_EQ(GetProcessModuleFileName(0x7FFFFFFF, name, 260), 0u);
    // A short buffer gets a cut, terminated name: room for 5 gives 4 characters and the
    // terminator.
    ASSERT_EQ(GetProcessModuleFileName(servicesProcess, name, 5), 4u);
    EXPECT_EQ(std::u16string(name), u"\\win");

    // What a search for the dialer does: a top-level window of that program with both children.
    struct Search {
        DWORD process;
        std::vector<HWND> topLevel;
        std::vector<std::u16string> childClasses;
    } search{servicesProcess, {}, {}};
    // A lambda without captures converts to the plain callback pointer, so the search state
    // travels through the LPARAM. Returning nonzero keeps the enumeration going.
    EnumWindows([](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(hwnd, &process);
        if (process == s->process) s->topLevel.push_back(hwnd);
        return 1;
    }, reinterpret_cast<LPARAM>(&search));
    // The dialer and the edit window belong to the same process but are children, so they must not
    // appear among the top-level windows.
    ASSERT_EQ(search.topLevel, std::vector<HWND>{services.hwnd()});
    EnumChildWindows(services.hwnd(), [](HWND hwnd, LPARAM data) -> BOOL {
        char16_t className[64];
        GetClassName(hwnd, className, 64);
        reinterpret_cast<Search*>(data)->childClasses.push_back(className);
        return 1;
    }, reinterpret_cast<LPARAM>(&search));
    EXPECT_THAT(search.childClasses, ElementsAre(u"Dialer", u"sbedit"));

    PostMessage(FindWindow(u"DesktopExplorerWindow", nullptr), WM_CHAR, 65, 7);
    Pump();
    EXPECT_THAT(desktop.Messages(WM_CHAR), ElementsAre(ForeignWindow::Message{WM_CHAR, 65, 7}));
}

TEST(ForeignWindows, DialogsCloseOnCancelAndNo) {
    RecordingWindow shell;
    // 2 and 7 are the Win32 command identifiers IDCANCEL and IDNO. Both windows get the same
    // command, so the class is what decides that the dialog closes and the notification stays.
    for (const WPARAM command : {WPARAM{2}, WPARAM{7}}) {
        ForeignWindow dialog(u"Dialog", u"", shell.hwnd(), u"");
        ForeignWindow other(u"Notification", u"", shell.hwnd(), u"");
        PostMessage(dialog.hwnd(), WM_COMMAND, command, 0);
        PostMessage(other.hwnd(), WM_COMMAND, command, 0);
        Pump();
        EXPECT_FALSE(IsWindow(dialog.hwnd()));
        EXPECT_TRUE(IsWindow(other.hwnd()));
        // The ForeignWindow object outlives its window, so what it recorded can still be read
        // after the handle has become invalid.
        EXPECT_THAT(dialog.Messages(WM_COMMAND), ElementsAre(ForeignWindow::Message{WM_COMMAND, command, 0}));
    }
}

}  // namespace
}  // namespace devicestest
