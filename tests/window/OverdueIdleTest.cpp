// An idle message under input that never stops: once it has waited its overdue time it is taken without a turn
// that found nothing, in its place in line.

#include "QueueFixture.h"
#include "kit/RecordingWindow.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

namespace windowtest {
namespace overdue {
namespace {

using namespace platform;
using ::testing::ElementsAre;

constexpr UINT kIdle = WM_USER + 2;
constexpr UINT kPosted = WM_USER + 1;
constexpr std::int64_t kFrameTicks = 2184;  // one 30-per-second frame of the fake clock

// The frames an idle message waits before it falls due.
std::int64_t FramesUntilOverdue() {
    const std::int64_t ticks = MillisecondsToTicks(kIdleMessageOverdueMilliseconds);
    return (ticks + kFrameTicks - 1) / kFrameTicks;
}

// What arrives at every frame and keeps every turn of the thread busy.
struct Stream {
    std::string name;
    bool pointerMoves;  // input
    bool posted;        // a posted message, as a render trigger is
    bool timer;         // a timer due at every frame
};

class SteadyStream : public QueueFixture, public ::testing::WithParamInterface<Stream> {};

// Two idle messages posted into the stream come out one overdue wait apart, each within a frame of falling due,
// and never before: until then the stream keeps its turns.
TEST_P(SteadyStream, IdleMessagesStillComeOnceOverdue) {
    const Stream& stream = GetParam();
    testkit::RecordingWindow window;
    if (stream.timer) SetTimer(window.hwnd(), 1, 33, nullptr);
    ASSERT_TRUE(PostIdleMessage(window.hwnd(), kIdle, 0, 0));
    ASSERT_TRUE(PostIdleMessage(window.hwnd(), kIdle, 1, 0));

    std::vector<int> idleTurns;  // the retrievals, counted from 1, that took an idle message
    for (int turn = 1; turn <= 20 && idleTurns.size() < 2; ++turn) {
        clock_.Advance(kFrameTicks);
        if (stream.pointerMoves) SimulateInput(window.hwnd(), WM_MOUSEMOVE, 1, MAKELPARAM(turn, turn));
        if (stream.posted) PostMessage(window.hwnd(), kPosted, 0, 0);
        MSG msg{};
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "turn " << turn << " found nothing";
        DispatchMessage(&msg);
        if (msg.message == kIdle) {
            EXPECT_EQ(msg.wParam, idleTurns.size()) << "idle messages keep their order";
            idleTurns.push_back(turn);
        }
    }
    KillTimer(window.hwnd(), 1);

    const auto frames = static_cast<int>(FramesUntilOverdue());
    ASSERT_EQ(idleTurns.size(), 2u) << "the stream held the idle messages back";
    EXPECT_GE(idleTurns[0], frames);
    EXPECT_LE(idleTurns[0], frames + 1);
    EXPECT_GE(idleTurns[1] - idleTurns[0], frames) << "the second waits from the first's take";
    EXPECT_LE(idleTurns[1] - idleTurns[0], frames + 1);
}

INSTANTIATE_TEST_SUITE_P(Streams, SteadyStream,
                         ::testing::Values(Stream{"PointerMoves", true, false, false},
                                           Stream{"PostedMessages", false, true, false},
                                           Stream{"TimerEveryFrame", false, false, true},
                                           Stream{"AllTogether", true, true, true}),
                         [](const ::testing::TestParamInfo<Stream>& info) { return info.param.name; });

// An overdue idle message goes behind the posted messages and the input that were waiting when it fell due (a
// burst of taps is still handled first), and ahead of the input that came later, painting and due timers.
TEST_F(QueueFixture, AnOverdueIdleMessageTakesItsPlaceInLineWhenItFellDue) {
    testkit::RecordingWindow window;
    ASSERT_TRUE(PostIdleMessage(window.hwnd(), kIdle, 0, 0));
    PostMessage(window.hwnd(), kPosted, 0, 0);
    for (WPARAM tap = 0; tap < 3; ++tap) {
        SimulateInput(window.hwnd(), WM_LBUTTONDOWN, tap, 0);
        SimulateInput(window.hwnd(), WM_LBUTTONUP, tap, 0);
    }
    SetTimer(window.hwnd(), 1, kIdleMessageOverdueMilliseconds, nullptr);
    clock_.AdvanceMilliseconds(kIdleMessageOverdueMilliseconds);
    SimulateInput(window.hwnd(), WM_LBUTTONDOWN, 9, 0);
    ShowWindow(window.hwnd(), SW_SHOW);

    std::vector<std::pair<UINT, WPARAM>> taken;
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessage(&msg);
        taken.emplace_back(msg.message, msg.wParam);
    }
    KillTimer(window.hwnd(), 1);
    using Taken = std::pair<UINT, WPARAM>;
    EXPECT_THAT(taken, ElementsAre(Taken{kPosted, 0}, Taken{WM_LBUTTONDOWN, 0}, Taken{WM_LBUTTONUP, 0},
                                   Taken{WM_LBUTTONDOWN, 1}, Taken{WM_LBUTTONUP, 1}, Taken{WM_LBUTTONDOWN, 2},
                                   Taken{WM_LBUTTONUP, 2}, Taken{kIdle, 0}, Taken{WM_LBUTTONDOWN, 9},
                                   Taken{WM_PAINT, 0}, Taken{WM_TIMER, 1}));
}

}  // namespace
}  // namespace overdue
}  // namespace windowtest
