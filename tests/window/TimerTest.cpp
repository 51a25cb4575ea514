// Timers on the fake clock: periodic ticks, late ticks, killing, replacing, callbacks and waiting owners.

#include "QueueFixture.h"
#include "kit/HangGuard.h"
#include "kit/RecordingWindow.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace windowtest {
namespace {

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Collects the calls of the callback timers.
std::vector<std::pair<HWND, UINT_PTR>> g_callbacks;

// Notes the window and timer id of each call, in call order, so a test can check who was called
// and how often. The message number is checked here because the stored pair leaves it out.
void RecordCallback(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
    EXPECT_EQ(message, WM_TIMER);
    g_callbacks.emplace_back(hwnd, id);
}

class Timers : public QueueFixture {
protected:
    // The list is a global and outlives a test, so calls from an earlier test would otherwise
    // count in the next one.
    void SetUp() override { g_callbacks.clear(); }

    // Timer ids of the WM_TIMER messages waiting now.
    static std::vector<WPARAM> Ticks() {
        // Pump removes and dispatches what waits, so asking for ticks also uses them up and runs
        // the window procedure or callback. Asking again without moving the clock shows whether
        // anything was left.
        std::vector<WPARAM> ids;
        for (const MSG& m : Pump()) {
            if (m.message == WM_TIMER) ids.push_back(m.wParam);
        }
        return ids;
    }
};

TEST_F(Timers, PeriodicTimerTicksOncePerInterval) {
    testkit::RecordingWindow window;
    EXPECT_EQ(SetTimer(window.hwnd(), 5, 100, nullptr), 5u);
    // One millisecond short of the interval gives nothing; the tick is due when the elapsed time
    // reaches 100, not after it.
    clock_.AdvanceMilliseconds(99);
    EXPECT_THAT(Ticks(), IsEmpty());
    clock_.AdvanceMilliseconds(1);
    EXPECT_THAT(Ticks(), ElementsAre(5u));
    EXPECT_THAT(Ticks(), IsEmpty()) << "a retrieved tick is not repeated";
    clock_.AdvanceMilliseconds(100);
    EXPECT_THAT(Ticks(), ElementsAre(5u));
    EXPECT_EQ(window.messages(WM_TIMER).size(), 2u);
}

TEST_F(Timers, ALateTimerTicksOnceAndCountsTheNextIntervalFromThen) {
    testkit::RecordingWindow window;
    SetTimer(window.hwnd(), 1, 100, nullptr);
    // Five whole intervals have passed, yet one tick comes. The next is due at 550 + 100 = 650,
    // not at 600, so 649 is still quiet.
    clock_.AdvanceMilliseconds(550);
    EXPECT_THAT(Ticks(), ElementsAre(1u));
    clock_.AdvanceMilliseconds(99);
    EXPECT_THAT(Ticks(), IsEmpty());
    clock_.AdvanceMilliseconds(1);
    EXPECT_THAT(Ticks(), ElementsAre(1u));
}

TEST_F(Timers, LookingWithoutRemovingKeepsTheTickDue) {
    testkit::RecordingWindow window;
    SetTimer(window.hwnd(), 1, 100, nullptr);
    clock_.AdvanceMilliseconds(100);
    MSG msg{};
    // If looking used up the tick or restarted the interval, the following Ticks would be empty.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_THAT(Ticks(), ElementsAre(1u));
}

TEST_F(Timers, KilledTimersNeverTick) {
    testkit::RecordingWindow window;
    SetTimer(window.hwnd(), 1, 100, nullptr);
    SetTimer(window.hwnd(), 2, 100, nullptr);
    EXPECT_TRUE(KillTimer(window.hwnd(), 1));
    EXPECT_FALSE(KillTimer(window.hwnd(), 1)) << "already gone";
    EXPECT_FALSE(KillTimer(window.hwnd(), 3)) << "never made";
    clock_.AdvanceMilliseconds(300);
    // Timer 2 is the control: its tick proves that the clock went far enough for timer 1 to have
    // fired too.
    EXPECT_THAT(Ticks(), ElementsAre(2u));
    KillTimer(window.hwnd(), 2);
}

TEST_F(Timers, SettingAnExistingTimerAgainRestartsIt) {
    testkit::RecordingWindow window;
    SetTimer(window.hwnd(), 1, 100, nullptr);
    clock_.AdvanceMilliseconds(80);
    // Set again at 80 with an interval of 50, the timer is due at 130. The check at 129 lies past
    // the old due time of 100 and must find nothing.
    SetTimer(window.hwnd(), 1, 50, nullptr);
    clock_.AdvanceMilliseconds(49);
    EXPECT_THAT(Ticks(), IsEmpty()) << "the old due time is forgotten";
    clock_.AdvanceMilliseconds(1);
    EXPECT_THAT(Ticks(), ElementsAre(1u));
}

TEST_F(Timers, IntervalsBelowTheMinimumAreRaised) {
    testkit::RecordingWindow window;
    SetTimer(window.hwnd(), 1, 0, nullptr);
    EXPECT_THAT(Ticks(), IsEmpty()) << "a zero interval does not tick at every look";
    clock_.AdvanceMilliseconds(USER_TIMER_MINIMUM);
    EXPECT_THAT(Ticks(), ElementsAre(1u));
}

TEST_F(Timers, TheEarliestDueTimerComesFirst) {
    testkit::RecordingWindow window;
    SetTimer(window.hwnd(), 1, 300, nullptr);
    SetTimer(window.hwnd(), 2, 100, nullptr);
    SetTimer(window.hwnd(), 3, 200, nullptr);
    // All three are due by now, so only their due times 100, 200 and 300 can decide, giving 2, 3,
    // 1. A timer that was taken counts its next interval from 300, so 2 does not come up again in
    // these turns.
    clock_.AdvanceMilliseconds(300);
    MSG msg{};
    std::vector<WPARAM> order;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        order.push_back(msg.wParam);
    }
    EXPECT_THAT(order, ElementsAre(2u, 3u, 1u));
}

TEST_F(Timers, CallbackTimersWithoutWindowRunTheirCallback) {
    // Without a window the id passed in is not kept: each new timer gets its own nonzero id, which
    // later calls must use.
    const UINT_PTR first = SetTimer(nullptr, 0, 33, &RecordCallback);
    const UINT_PTR second = SetTimer(nullptr, 0, 500, &RecordCallback);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(SetTimer(nullptr, first, 33, &RecordCallback), first) << "an existing id is replaced, not renamed";

    // Reaches the 33 ms timer but not the 500 ms one, so a single message is due.
    clock_.AdvanceMilliseconds(33);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, first);
    DispatchMessage(&msg);
    EXPECT_THAT(g_callbacks, ElementsAre(std::pair<HWND, UINT_PTR>(nullptr, first)));

    EXPECT_TRUE(KillTimer(nullptr, first));
    EXPECT_TRUE(KillTimer(nullptr, second));
    // Long enough for both timers to have ticked had either survived.
    clock_.AdvanceMilliseconds(1000);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Timers, CallbackOfAWindowTimerReplacesTheProcedure) {
    testkit::RecordingWindow window;
    SetTimer(window.hwnd(), 9, 10, &RecordCallback);
    clock_.AdvanceMilliseconds(10);
    Pump();
    // Dispatching the tick calls the callback in place of the window procedure, so the window
    // records no WM_TIMER.
    EXPECT_THAT(g_callbacks, ElementsAre(std::pair<HWND, UINT_PTR>(window.hwnd(), 9)));
    EXPECT_THAT(window.messages(WM_TIMER), IsEmpty());
}

TEST_F(Timers, ATickKilledBeforeDispatchDoesNotCallBack) {
    const UINT_PTR id = SetTimer(nullptr, 0, 10, &RecordCallback);
    clock_.AdvanceMilliseconds(10);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // The tick is already out of the queue, so clearing queued messages would not be enough: the
    // dispatcher has to check that the timer still exists.
    KillTimer(nullptr, id);
    DispatchMessage(&msg);
    EXPECT_THAT(g_callbacks, IsEmpty());
}

TEST_F(Timers, AForgedTimerMessageCallsNothing) {
    const UINT_PTR id = SetTimer(nullptr, 0, 1000, &RecordCallback);
    // Neither a made-up id nor a made-up address may make the dispatcher call anything.
    PostThreadMessage(GetCurrentThreadId(), WM_TIMER, id + 1, reinterpret_cast<LPARAM>(&RecordCallback));
    // The post before this one pairs the real callback with an id that is not this timer's; this
    // one pairs the real id with an address that is not its callback. The clock never moves, so a
    // recorded call could not come from a genuine tick.
    PostThreadMessage(GetCurrentThreadId(), WM_TIMER, id, 0x1234);
    Pump();
    EXPECT_THAT(g_callbacks, IsEmpty());
    KillTimer(nullptr, id);
}

TEST_F(Timers, ABlockedOwnerWakesWhenTheClockPassesItsTimer) {
    std::promise<void> armed;
    std::future<MSG> got = std::async(std::launch::async, [&armed] {
        testkit::RecordingWindow window;
        SetTimer(window.hwnd(), 4, 250, nullptr);
        // Signalled only after SetTimer. If the clock moved first, the 250 ms would count from the
        // later time and GetMessage would go on waiting.
        armed.set_value();
        MSG msg{};
        GetMessage(&msg, nullptr, 0, 0);
        return msg;
    });
    armed.get_future().wait();
    clock_.AdvanceMilliseconds(250);
    const MSG msg = testkit::Await(std::move(got), "the timer's message");
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(Timers, ATimerSetFromAnotherThreadWakesTheOwner) {
    testkit::RecordingWindow window;
    // The join puts the timer's start before the advance. The setting thread has ended by then, so
    // the tick must come to the thread that owns the window.
    std::thread([hwnd = window.hwnd()] { SetTimer(hwnd, 6, 20, nullptr); }).join();
    clock_.AdvanceMilliseconds(20);
    MSG msg{};
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.hwnd, window.hwnd());
    EXPECT_EQ(msg.wParam, 6u);
}

}  // namespace
}  // namespace windowtest
