// Render bursts: which triggers start one, which steps are forced, and how triggers that arrive during a
// burst are merged into it.

#include "ShellWindowFixture.h"

#include "kit/RecordingWindow.h"

#include "Parvel/ShellEnding.h"
#include "Parvel/ShellMessages.h"

#include "platform/RegistryNotify.h"

#include <thread>

namespace shellwindow {
namespace {

using Parvel::WM_RENDER_TRIGGER;

struct TriggerCase {
    const char* name;
    platform::WPARAM wParam;
    bool visible;
    std::vector<bool> forces;  // the steps of the burst, forced or not; empty: no burst
};

class TriggerTest : public ShellWindowFixture, public testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, TheTriggerStartsTheBurstItsFlagsAsk) {
    const TriggerCase& row = GetParam();
    application->SetShellActive(row.visible);
    FakeRenderStep step(*application, 3);
    // A trigger that starts no burst reaches a window procedure like any message.
    testkit::RecordingWindow target;
    platform::PostMessage(target.hwnd(), WM_RENDER_TRIGGER, row.wParam, 0);
    if (row.forces.empty()) platform::PostQuitMessage(0);

    EXPECT_EQ(RunLoop(step), 0);
    EXPECT_EQ(step.forces, row.forces);
    EXPECT_EQ(target.messages(WM_RENDER_TRIGGER).size(), row.forces.empty() ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, TriggerTest,
    testing::Values(TriggerCase{"HiddenUnforcedRendersNothing", 0, false, {}},
                    TriggerCase{"HiddenForceNextRendersOneFrame", 1, false, {true, false}},
                    TriggerCase{"HiddenForceBurstRendersUntilIdle", 2, false, {true, true, true}},
                    TriggerCase{"VisibleRendersUntilIdle", 0, true, {false, false, false}},
                    TriggerCase{"BothBitsForceEveryStep", 3, false, {true, true, true}}),
    [](const testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

TEST_F(ShellWindowFixture, TriggersArrivingDuringABurstAreMergedIntoIt) {
    application->SetShellActive(true);
    FakeRenderStep step(*application, 4);
    testkit::RecordingWindow target;
    step.onStep = [&](int number) {
        if (number != 1) return;
        application->SetShellActive(false);
        for (platform::WPARAM flags : {0, 1, 2}) platform::PostMessage(target.hwnd(), WM_RENDER_TRIGGER, flags, 0);
    };
    platform::PostMessage(target.hwnd(), WM_RENDER_TRIGGER, 0, 0);

    EXPECT_EQ(RunLoop(step), 0);
    // One burst: the merged bits force every step from then on, the hidden shell notwithstanding.
    EXPECT_EQ(step.forces, (std::vector<bool>{false, true, true, true}));
    EXPECT_TRUE(target.messages(WM_RENDER_TRIGGER).empty());
}

TEST_F(ShellWindowFixture, MessagesWaitingDuringABurstReachTheWindowBetweenSteps) {
    application->SetShellActive(true);
    FakeRenderStep step(*application, 3);
    testkit::RecordingWindow other;
    step.onStep = [&](int number) {
        if (number == 1) platform::PostMessage(other.hwnd(), platform::WM_APP + 5, 7, 0);
        if (number == 2) {
            EXPECT_EQ(other.messages(platform::WM_APP + 5).size(), 1u);
        }
    };
    platform::PostMessage(window, WM_RENDER_TRIGGER, 0, 0);
    EXPECT_EQ(RunLoop(step), 0);
    EXPECT_EQ(step.forces.size(), 3u);
}

TEST_F(ShellWindowFixture, TheQuitMessageEndsTheLoopWithItsExitCode) {
    application->SetShellActive(true);
    FakeRenderStep step(*application, 100);
    step.onStep = [](int number) {
        if (number == 2) platform::PostQuitMessage(7);
    };
    platform::PostMessage(window, WM_RENDER_TRIGGER, 0, 0);
    EXPECT_EQ(RunLoop(step), 7);
    EXPECT_EQ(step.forces.size(), 2u);
}

// Where the shell's ending is decided: by the message in hand (the watched line "--close"), by another thread
// during a burst (a signal's watch), by another thread before the loop runs (the display's watch during the
// launch). In each the loop leaves ahead of a flood of queued input with the decided code. Before, a close's quit
// came only after all queued input, so a flood of device events kept a closed shell running.
enum class Decider { CloseInHand, ThreadDuringBurst, ThreadBeforeLoop };

struct EndingCase {
    const char* name;
    Decider decider;
    int exitCode;
};

class EndingLoopTest : public ShellWindowFixture, public testing::WithParamInterface<EndingCase> {
protected:
    // Queues input and posted messages for the recording window, far more than the loop handles in a turn.
    static void Flood(const testkit::RecordingWindow& target) {
        for (int event = 0; event < 2000; ++event) {
            platform::SimulateInput(target.hwnd(), platform::WM_KEYDOWN, 0x41, 1);
            platform::PostMessage(target.hwnd(), platform::WM_APP + 1, static_cast<platform::WPARAM>(event), 0);
        }
    }
    static void DecideOnAnotherThread(int exitCode) {
        std::thread([exitCode] { Parvel::DecideShellEnding(exitCode); }).join();
    }
};

TEST_P(EndingLoopTest, TheLoopLeavesAheadOfQueuedInputWithTheDecidedCode) {
    const EndingCase& row = GetParam();
    application->SetShellActive(true);
    FakeRenderStep step(*application, 100);
    testkit::RecordingWindow target;
    switch (row.decider) {
        case Decider::CloseInHand:
            platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"Software\\Orvo", u"ParvelTestCommandLine",
                                            std::u16string_view(u"--close"));
            platform::PostMessage(window, Parvel::WM_COMMANDLINE_CHANGED, 0, 0);
            Flood(target);
            break;
        case Decider::ThreadDuringBurst:
            step.onStep = [&](int number) {
                if (number != 2) return;
                Flood(target);
                DecideOnAnotherThread(row.exitCode);
            };
            platform::PostMessage(window, WM_RENDER_TRIGGER, 0, 0);
            break;
        case Decider::ThreadBeforeLoop:
            Flood(target);
            DecideOnAnotherThread(row.exitCode);
            break;
    }

    EXPECT_EQ(RunLoop(step), row.exitCode);
    EXPECT_TRUE(target.messages(platform::WM_KEYDOWN).empty());
    EXPECT_TRUE(target.messages(platform::WM_APP + 1).empty());
    EXPECT_EQ(step.forces.size(), row.decider == Decider::ThreadDuringBurst ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Deciders, EndingLoopTest,
    testing::Values(EndingCase{"CloseInTheMessageInHand", Decider::CloseInHand, 0},
                    EndingCase{"SignalDuringABurst", Decider::ThreadDuringBurst, 143},
                    EndingCase{"DisplayLostBeforeTheLoop", Decider::ThreadBeforeLoop, 7}),
    [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// The first ending's code stands: a close decided while a signal's ending is under way does not replace its code,
// nor does a signal replace a close's, and a quit message nobody decided cannot either.
TEST_F(ShellWindowFixture, TheFirstEndingsCodeStands) {
    FakeRenderStep step(*application, 1);
    std::thread([] { EXPECT_TRUE(Parvel::DecideShellEnding(143)); }).join();
    EXPECT_FALSE(Parvel::DecideShellEnding(0));
    platform::PostQuitMessage(3);
    EXPECT_EQ(RunLoop(step), 143);
    EXPECT_EQ(Parvel::DecidedShellEnding(), 143);
}

}  // namespace
}  // namespace shellwindow
