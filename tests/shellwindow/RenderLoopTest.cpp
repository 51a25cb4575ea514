// Render bursts: which triggers start one, which steps are forced, and how triggers that arrive during a
// burst are merged into it.

#include "ShellWindowFixture.h"

#include "kit/RecordingWindow.h"

#include "Parvel/ShellMessages.h"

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

}  // namespace
}  // namespace shellwindow
