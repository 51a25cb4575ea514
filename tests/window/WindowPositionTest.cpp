// SetWindowPos: the top-most state (read back through the extended style), position, size and activation.

#include "QueueFixture.h"
#include "kit/RecordingWindow.h"

#include <gtest/gtest.h>

namespace windowtest {
namespace {

using namespace platform;

using WindowPosition = QueueFixture;

// Reads the state back through the window's style rather than through SetWindowPos, so the tests
// see what the call stored and not just what it returned.
bool IsTopMost(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

TEST_F(WindowPosition, TopMostFollowsTheInsertionPlace) {
    testkit::RecordingWindow window;
    // With these flags a call can change nothing but the place in the z-order: the zeros passed
    // for position and size are ignored and the window is not activated.
    constexpr UINT kKeepAll = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    EXPECT_FALSE(IsTopMost(window.hwnd()));
    EXPECT_TRUE(SetWindowPos(window.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, kKeepAll));
    EXPECT_TRUE(IsTopMost(window.hwnd()));
    // A null insertion handle is HWND_TOP, a place within the window's current group, so the
    // top-most bit stays set until HWND_NOTOPMOST clears it.
    EXPECT_TRUE(SetWindowPos(window.hwnd(), nullptr, 0, 0, 0, 0, kKeepAll));
    EXPECT_TRUE(IsTopMost(window.hwnd())) << "another place in the z-order keeps it";
    EXPECT_TRUE(SetWindowPos(window.hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, kKeepAll));
    EXPECT_FALSE(IsTopMost(window.hwnd()));
    EXPECT_EQ(GetForegroundWindow(), nullptr) << "SWP_NOACTIVATE leaves the foreground";

    RECT before{};
    GetWindowRect(window.hwnd(), &before);
    // SWP_NOSIZE drops 70 and 80 but lets 5 and 6 through, so the width must still equal the one
    // read before the call.
    SetWindowPos(window.hwnd(), HWND_TOPMOST, 5, 6, 70, 80, SWP_NOSIZE | SWP_NOACTIVATE);
    RECT after{};
    GetWindowRect(window.hwnd(), &after);
    EXPECT_EQ(after.left, 5);
    EXPECT_EQ(after.top, 6);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    // The reverse case: SWP_NOMOVE drops the two zeros, so left stays 5 while the size becomes 70
    // by 80.
    SetWindowPos(window.hwnd(), nullptr, 0, 0, 70, 80, SWP_NOMOVE);
    GetWindowRect(window.hwnd(), &after);
    EXPECT_EQ(after.left, 5);
    EXPECT_EQ(after.right - after.left, 70);
    EXPECT_EQ(after.bottom - after.top, 80);
    EXPECT_EQ(GetForegroundWindow(), window.hwnd()) << "without SWP_NOACTIVATE the window comes to the front";

    EXPECT_FALSE(SetWindowPos(nullptr, HWND_TOPMOST, 0, 0, 0, 0, kKeepAll));
}

}  // namespace
}  // namespace windowtest
