// The display's watch: a server that goes away is noticed while the thread that owns the X windows pumps
// nothing (drawing, asleep on something else), the handler runs once, on the watch, after the loss is marked, and
// a driver call under way shows as such. The connection is lost for good, so each story runs in a process of its
// own with an Xvfb of its own.

#include "kit/FreshProcess.h"
#include "kit/RecordingWindow.h"
#include "kit/XvfbServer.h"

#include "platform/Messages.h"
#include "platform/XDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace xwindowtest {
namespace {

struct Loss {
    std::mutex mutex;
    std::condition_variable reported;
    int handled = 0;
    bool lostFirst = false;
    bool ownerThread = true;
    bool driverCallSeen = false;
    std::thread::id owner;
};

Loss& TheLoss() {
    static Loss loss;
    return loss;
}

void OnLost() {
    Loss& loss = TheLoss();
    // The call under way (held by the owning thread) is not over within a short wait.
    const bool driverCallSeen = !platform::WaitForXDriverCalls(20);
    const std::lock_guard<std::mutex> lock(loss.mutex);
    ++loss.handled;
    loss.lostFirst = platform::XDisplayLost() && platform::GetXDisplay() == nullptr;
    loss.ownerThread = std::this_thread::get_id() == loss.owner;
    loss.driverCallSeen = driverCallSeen;
    loss.reported.notify_all();
}

TEST(DisplayWatchTest, AServerGoingAwayIsNoticedWhileTheWindowsThreadPumpsNothing) {
    {
        const testkit::XvfbServer probe;
        if (probe.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    }
    testkit::InFreshProcess([] {
        testkit::XvfbServer xvfb;
        ASSERT_FALSE(xvfb.display().empty());
        ::setenv("DISPLAY", xvfb.display().c_str(), 1);
        ASSERT_TRUE(platform::ConnectXDisplay());
        Loss& loss = TheLoss();
        loss.owner = std::this_thread::get_id();
        platform::SetXDisplayLostHandler(&OnLost);
        testkit::RecordingWindow window(u"", platform::WS_VISIBLE);
        ASSERT_NE(platform::GetXWindow(window.hwnd()), 0u);
        {
            // The owning thread is inside a driver call and takes no message while the server ends.
            const platform::XDriverCall drawing;
            xvfb.End();
            std::unique_lock<std::mutex> lock(loss.mutex);
            // A guard that only stops a hung test.
            ASSERT_TRUE(loss.reported.wait_for(lock, std::chrono::seconds(60), [&] { return loss.handled > 0; }));
            EXPECT_TRUE(loss.lostFirst);
            EXPECT_FALSE(loss.ownerThread);
            EXPECT_TRUE(loss.driverCallSeen);
        }
        EXPECT_TRUE(platform::WaitForXDriverCalls(60000));
        // The owning thread's retrieval meets the loss too, and reports nothing twice.
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&message);
        const std::lock_guard<std::mutex> lock(loss.mutex);
        EXPECT_EQ(loss.handled, 1);
        EXPECT_EQ(platform::GetXWindow(window.hwnd()), 0u);
    });
}

}  // namespace
}  // namespace xwindowtest
