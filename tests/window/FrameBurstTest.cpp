// A render burst as the shell runs one: a trigger message starts it, frames follow one per interval with
// Sleep(1) between them, waiting messages are handled between frames and further triggers are merged.
// Everything is paced by the fake clock, so the run is exactly the same every time.

#include "QueueFixture.h"
#include "kit/RecordingWindow.h"

#include <gmock/gmock.h>

#include <optional>

namespace windowtest {
namespace {

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr UINT kRenderTrigger = WM_USER + 909;
constexpr std::int64_t kFrameTicks = 2184;  // 1/30 s at 65536 ticks per second

// Frame pacing like the engine's: a frame when an interval has passed since the last one, else Sleep(1).
class FramePacer {
public:
    explicit FramePacer(int frames) : framesLeft_(frames) {}

    // True while there is more to render.
    bool UpdateAndRender() {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        if (!lastFrame_ || now.QuadPart - *lastFrame_ >= kFrameTicks) {
            lastFrame_ = now.QuadPart;
            frameTimes_.push_back(now.QuadPart);
            return --framesLeft_ > 0;
        }
        Sleep(1);
        return true;
    }

    const std::vector<std::int64_t>& frameTimes() const { return frameTimes_; }

private:
    int framesLeft_;
    std::optional<std::int64_t> lastFrame_;
    std::vector<std::int64_t> frameTimes_;
};

struct BurstResult {
    WPARAM flags;
    int mergedTriggers;
};

// Renders until the pacer runs out of work, handling whatever waits between frames.
BurstResult RunBurst(FramePacer& pacer, WPARAM flags) {
    BurstResult result{flags, 0};
    bool more = true;
    MSG msg{};
    while (more) {
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            more = pacer.UpdateAndRender();
        } else if (msg.message == kRenderTrigger) {
            result.flags |= msg.wParam;
            ++result.mergedTriggers;
        } else {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return result;
}

TEST_F(QueueFixture, ARenderBurstRunsUntilTheWorkIsDoneAtThirtyFramesPerSecond) {
    testkit::RecordingWindow window;
    // A timer that asks for another render while the burst runs, as a script timer would.
    window.setHandler([&window](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER) PostMessage(window.hwnd(), kRenderTrigger, 2, 0);
        return std::nullopt;
    });
    ASSERT_EQ(SetTimer(window.hwnd(), 1, 100, nullptr), 1u);
    SimulateInput(window.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
    PostMessage(window.hwnd(), kRenderTrigger, 0, 0);

    MSG msg{};
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    ASSERT_EQ(msg.message, kRenderTrigger);
    FramePacer pacer(5);
    const BurstResult burst = RunBurst(pacer, msg.wParam);

    // 2184 ticks need 34 sleeps of 66 ticks (1 ms rounded up), so frames come every 2244 ticks.
    EXPECT_THAT(pacer.frameTimes(), ElementsAre(0, 2244, 4488, 6732, 8976));
    EXPECT_EQ(clock_.sleepCalls(), 4 * 34);
    // The timer was due at 6554 ticks and is seen at the first look after it, at 6600; the next would be
    // due at 13154, after the burst.
    EXPECT_EQ(window.messages(WM_TIMER).size(), 1u);
    EXPECT_EQ(burst.mergedTriggers, 1);
    EXPECT_EQ(burst.flags, 2u);
    EXPECT_EQ(window.messages(WM_MOUSEMOVE).size(), 1u) << "input was handled between frames";
    EXPECT_THAT(Pump(), IsEmpty()) << "no second burst is waiting";
    KillTimer(window.hwnd(), 1);
}

}  // namespace
}  // namespace windowtest
