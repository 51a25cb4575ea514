// Work posted for when idle, run by the shell's loop while input comes at every frame.

#include "ShellWindowFixture.h"

#include "Parvel/ShellMessages.h"
#include "tarnwell/ThreadDispatcher.h"

#include <boost/signals2/connection.hpp>

#include <cstdint>
#include <functional>

namespace shellwindow {
namespace {

constexpr std::int64_t kFrameTicks = 2184;  // one 30-per-second frame of the fake clock

// A drag leaves no turn of the loop without a pointer move, so none finds nothing; ten passes of work posted for
// when idle, each posting the next as the passes over a downloading body do, still all run within 60 frames.
TEST_F(ShellWindowFixture, WorkForWhenIdleGoesOnDuringADrag) {
    constexpr int kPasses = 10;
    constexpr int kFrames = 60;
    application->SetShellActive(true);
    CThreadDispatcher& dispatcher = application->GetMainDispatcher();
    const boost::signals2::scoped_connection wakeUps =
        dispatcher.RequestPosted.connect(&Parvel::PostDispatcherWakeUp);
    const boost::signals2::scoped_connection idleWakeUps =
        dispatcher.IdleRequestPosted.connect(&Parvel::PostDispatcherIdleWakeUp);
    const CThreadDispatcher::ClientId client = dispatcher.NextClientId();

    FakeRenderStep step(*application, kFrames);
    int passes = 0;
    int lastPassFrame = 0;
    std::function<void()> pass = [&] {
        lastPassFrame = step.rendered;
        if (++passes < kPasses) dispatcher.PostWhenIdle(client, pass);
    };
    // Each frame takes a frame's time and brings the next pointer move, until the last, so that the loop can
    // reach the quit message behind the input. The work starts once the drag has.
    step.onStep = [&](int number) {
        clock.Advance(kFrameTicks);
        if (number < kFrames) {
            platform::SimulateInput(window, platform::WM_MOUSEMOVE, 1, platform::MAKELPARAM(number, number));
        }
        if (number == 1) dispatcher.PostWhenIdle(client, pass);
    };
    platform::PostMessage(window, Parvel::WM_RENDER_TRIGGER, 0, 0);

    EXPECT_EQ(RunLoop(step), 0);
    dispatcher.Cancel(client);
    EXPECT_EQ(passes, kPasses) << "the drag held the work back";
    EXPECT_LT(lastPassFrame, kFrames);
}

}  // namespace
}  // namespace shellwindow
