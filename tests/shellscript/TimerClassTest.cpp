// Script timers on the fake clock: ticks reach script listeners through the application's main dispatcher, as
// the shell's window runs its requests.

#include "ShellScriptFixture.h"

#include "tarnwell/ThreadDispatcher.h"

#include "platform/Messages.h"

namespace shellscript {
namespace {

// These tests move a fake clock and count how often a script timer calls its Lua listener. A due
// timer posts a request to the main dispatcher, the request reaches the recording window as a
// message, and the window's handler has the dispatcher run it, which calls the listeners. SetUp
// joins these parts before any timer exists, and Advance drives the whole path, so ticks appear in
// the Lua table `ticks` only while Advance runs.
class TimerClassTest : public ShellScriptFixture {
protected:
    void SetUp() override {
        ShellScriptFixture::SetUp();
        CThreadDispatcher& dispatcher = application->GetMainDispatcher();
        route = ConnectRequestMessages(dispatcher, window.hwnd());
        window.setHandler([&dispatcher](platform::UINT message, platform::WPARAM,
                                        platform::LPARAM) -> std::optional<platform::LRESULT> {
            if (message != WM_DISPATCHER_REQUEST) return std::nullopt;
            // One message stands for one request, so each message runs exactly one.
            dispatcher.ProcessOne();
            return 0;
        });
        // A missing context is stored as 'none' because assigning nil would not lengthen the
        // table, and `#ticks` has to count every call.
        ASSERT_EQ(Run("ticks = {} function record(t, context) ticks[#ticks + 1] = context or 'none' end"), "");
    }

    void TearDown() override {
        // The handler holds a reference to the application's dispatcher, so the route and the
        // handler go before the base class tears down.
        route.disconnect();
        window.setHandler(nullptr);
        ShellScriptFixture::TearDown();
    }

    // Moves the clock on and runs what it made due: timer ticks, then the requests they posted.
    void Advance(platform::DWORD milliseconds) {
        clock.AdvanceMilliseconds(milliseconds);
        // The null window in the loop below takes messages for any window of this thread.
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&message);
    }

    RequestMessageRoute route;
};

// Intervals are in seconds, so 0.5 is due at 500 milliseconds and not at 499. The timer runs from
// its construction, without Start, and repeats.
TEST_F(TimerClassTest, AHalfSecondTimerFiresAt500Milliseconds) {
    ASSERT_EQ(Run("t = timer(0.5, 'mine') t.OnElapsed:connect(record)"), "");
    EXPECT_EQ(Eval("t.interval"), "0.5");
    EXPECT_EQ(Eval("t:GetInterval()"), "0.5");
    Advance(499);
    EXPECT_EQ(Eval("#ticks"), "0");
    Advance(1);
    EXPECT_EQ(Eval("#ticks"), "1");
    EXPECT_EQ(Eval("ticks[1]"), "mine") << "listeners get the timer and its context";
    Advance(500);
    EXPECT_EQ(Eval("#ticks"), "2");
}

TEST_F(TimerClassTest, ANewIntervalAppliesAtOnceAndStopHoldsTheTicks) {
    ASSERT_EQ(Run("t = timer(2) t.OnElapsed:connect(record)"), "");
    Advance(1500);
    ASSERT_EQ(Run("t.interval = 1"), "");
    // 1500 milliseconds had already passed, so a countdown that kept its elapsed time would be due
    // at once; instead a full second starts at the change.
    Advance(999);
    EXPECT_EQ(Eval("#ticks"), "0") << "the running timer restarted with the new interval";
    Advance(1);
    EXPECT_EQ(Eval("ticks[1]"), "none") << "a timer made without a context passes nil";
    ASSERT_EQ(Run("t:Stop()"), "");
    Advance(5000);
    EXPECT_EQ(Eval("#ticks"), "1");
    ASSERT_EQ(Run("t:SetInterval(0.25) t:Start()"), "");
    Advance(250);
    EXPECT_EQ(Eval("#ticks"), "2");
}

// The context is read when the timer ticks, so one set after construction still reaches the
// listener.
TEST_F(TimerClassTest, TheContextFollowsTheTimer) {
    ASSERT_EQ(Run("t = timer(1) t.OnElapsed:connect(record)"), "");
    EXPECT_EQ(Eval("t.context"), "nil");
    ASSERT_EQ(Run("t.context = 'later'"), "");
    EXPECT_EQ(Eval("t:GetContext()"), "later");
    Advance(1000);
    EXPECT_EQ(Eval("ticks[1]"), "later");
    ASSERT_EQ(Run("t:SetContext(nil)"), "");
    EXPECT_EQ(Eval("t.context"), "nil");
}

// A connected listener does not keep a timer alive, but holding its OnElapsed event does.
TEST_F(TimerClassTest, ACollectedTimerStopsUnlessItsEventIsHeld) {
    ASSERT_EQ(Run("t = timer(0.5) t.OnElapsed:connect(record) t = nil"), "");
    ASSERT_EQ(Run("collectgarbage() collectgarbage()"), "");
    Advance(1000);
    EXPECT_EQ(Eval("#ticks"), "0") << "a collected timer no longer ticks";

    ASSERT_EQ(Run("elapsed = timer(0.5).OnElapsed elapsed:connect(record)"), "");
    ASSERT_EQ(Run("collectgarbage() collectgarbage()"), "");
    Advance(500);
    EXPECT_EQ(Eval("#ticks"), "1") << "the event's handle keeps its timer";
    ASSERT_EQ(Run("elapsed = nil"), "");
    ASSERT_EQ(Run("collectgarbage() collectgarbage()"), "");
    Advance(500);
    EXPECT_EQ(Eval("#ticks"), "1");
}

TEST_F(TimerClassTest, AListenerMayDropItsOwnTimer) {
    // The order of connection matters: the first listener drops the last reference and collects
    // the timer while its event is still being delivered, before `record` has its turn.
    ASSERT_EQ(Run("t = timer(0.5)"
                  "t.OnElapsed:connect(function() t = nil collectgarbage() collectgarbage() end)"
                  "t.OnElapsed:connect(record)"),
              "");
    Advance(500);
    EXPECT_EQ(Eval("#ticks"), "0") << "listeners after the one that destroyed the timer are not called";
    Advance(1000);
    EXPECT_EQ(Eval("#ticks"), "0");
}

TEST_F(TimerClassTest, TheConstructorTakesOneOrTwoArguments) {
    EXPECT_TRUE(FailsWith("timer()", "No matching function for overloaded 'new_timer'"));
    EXPECT_TRUE(FailsWith("timer(1, 'context', 3)", "No matching function for overloaded 'new_timer'"));
    EXPECT_TRUE(FailsWith("timer(1).OnElapsed = nil", "Attempt to set immutable variable: OnElapsed"));
}

}  // namespace
}  // namespace shellscript
