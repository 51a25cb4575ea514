// An idle UI thread sleeps: it wakes for a post or a due timer, and for nothing else.

#include "kit/FakeClock.h"
#include "kit/IdleUiThread.h"

#include "platform/Timers.h"

#include <gtest/gtest.h>

namespace devicestest {
namespace {

using namespace platform;

constexpr UINT kPing = WM_APP + 7;

TEST(IdleWake, AnIdleThreadWakesOnlyForAPostOrADueTimer) {
    testkit::FakeClock clock;
    testkit::IdleUiThread ui;
    ui.Run([&ui] { SetTimer(ui.hwnd(), 1, 500, nullptr); });
    const std::uint64_t idle = ui.wakeUps();
    // A thread that polled or timed out would count wake-ups here; the real time only gives it the chance.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ui.wakeUps(), idle);

    PostMessage(ui.hwnd(), kPing, 0, 0);
    ASSERT_TRUE(ui.WaitForMessages(kPing, 1));
    EXPECT_EQ(ui.wakeUps(), idle + 1);

    // The timer must fall due while the thread sleeps, not while it still handles the post.
    ASSERT_TRUE(ui.WaitUntilIdle());
    clock.AdvanceMilliseconds(500);
    ASSERT_TRUE(ui.WaitForMessages(WM_TIMER, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ui.wakeUps(), idle + 2);
    EXPECT_EQ(ui.window().messages(WM_TIMER).size(), 1u);
}

}  // namespace
}  // namespace devicestest
