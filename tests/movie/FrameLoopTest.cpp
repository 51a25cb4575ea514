// The frame loop on the fake clock: when steps update and render, what they report, the render trigger,
// the movie's own dispatcher and textures released on other threads.

#include "MovieTestKit.h"

#include "kit/DebugOutputCapture.h"
#include "tarnwell/ThreadDispatcher.h"

#include <thread>

namespace movie_test {
namespace {

TEST_F(MovieTest, StepsUpdateAndRenderOncePerDueFrame) {
    LoadOneSceneMovie();
    host().StepAfterFrames(1);
    const int updatesAfterFirst = updates();
    const int rendersAfterFirst = host().stage().begun;
    EXPECT_GE(updatesAfterFirst, 1);
    EXPECT_EQ(rendersAfterFirst, 1);

    // Within the same interval: sleep 1 ms, no update, keep going.
    EXPECT_TRUE(host().Step());
    EXPECT_EQ(updates(), updatesAfterFirst);
    EXPECT_EQ(host().stage().begun, rendersAfterFirst);
    EXPECT_EQ(host().clock().sleptMilliseconds(), 1);

    // Five intervals late: one update, one render, and less than one interval kept.
    host().StepAfterFrames(5);
    EXPECT_EQ(updates(), updatesAfterFirst + 1);
    EXPECT_EQ(host().stage().begun, rendersAfterFirst + 1);
    // A second step with no time added shows that the four missed intervals were dropped, not
    // queued up as further updates.
    host().Step();
    EXPECT_EQ(updates(), updatesAfterFirst + 1);
}

// The first step after Stop is not checked, as it may still carry out work left from loading. The
// two after it are due in time but have nothing to do, so they report false.
TEST_F(MovieTest, StepReportsNoWorkWhenNothingAsksForIt) {
    LoadOneSceneMovie();
    movie().GetActiveScene()->Stop();
    host().StepAfterFrames(1);
    EXPECT_FALSE(host().StepAfterFrames(1));
    EXPECT_FALSE(host().StepAfterFrames(1));
}

TEST_F(MovieTest, UpdateResetUpdatesAtOnceWithoutCountingThePause) {
    LoadOneSceneMovie();
    host().StepAfterFrames(1);
    const int before = updates();
    // Half a frame is not enough for an update by itself, so the one that follows can only come
    // from the reset.
    host().clock().Advance(testkit::MovieHost::kFrameTicks / 2);

    movie().UpdateReset();
    host().Step();
    EXPECT_EQ(updates(), before + 1);

    // The half frame before the reset is forgotten: half a frame later nothing is due yet.
    host().clock().Advance(testkit::MovieHost::kFrameTicks / 2 + 100);
    // Had the half frame before the reset been kept, the sum would now be one frame and 100 ticks,
    // and this step would update.
    host().Step();
    EXPECT_EQ(updates(), before + 1);
}

// While rendering is disabled a step still returns true, but it neither updates, renders nor runs
// requests posted to the movie's own dispatcher. The request posted here therefore has to wait
// until rendering is enabled again.
TEST_F(MovieTest, DisabledRenderParksTheLoopAndCountsThePauseOnce) {
    LoadOneSceneMovie();
    host().StepAfterFrames(1);
    const int updatesBefore = updates();
    const int rendersBefore = host().stage().begun;
    int ran = 0;
    movie().GetDispatcher()->Post(movie().GetDispatcher()->NextClientId(), [&ran] { ++ran; });

    movie().EnableRender(false);
    EXPECT_TRUE(host().StepAfterFrames(3));
    EXPECT_TRUE(host().StepAfterFrames(3));
    EXPECT_EQ(updates(), updatesBefore);
    EXPECT_EQ(host().stage().begun, rendersBefore);
    EXPECT_EQ(ran, 0);

    movie().EnableRender(true);
    // Six frames have passed while parked, yet this step makes one update and one render, and the
    // next step finds nothing due.
    host().Step();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(updates(), updatesBefore + 1);
    EXPECT_EQ(host().stage().begun, rendersBefore + 1);
    host().Step();
    EXPECT_EQ(updates(), updatesBefore + 1);
}

// Forcing updates lifts only the time check on updating. The first two steps come without any
// clock advance and add two updates but no render; the third is a frame later and adds one of
// each.
TEST_F(MovieTest, ForcedUpdatesRunEveryStepButRenderOnlyWhenDue) {
    LoadOneSceneMovie();
    host().StepAfterFrames(1);
    const int updatesBefore = updates();
    const int rendersBefore = host().stage().begun;

    movie().ForceUpdateEnable(true);
    EXPECT_TRUE(host().Step());
    EXPECT_TRUE(host().Step());
    EXPECT_EQ(updates(), updatesBefore + 2);
    EXPECT_EQ(host().stage().begun, rendersBefore);
    EXPECT_TRUE(host().StepAfterFrames(1));
    EXPECT_EQ(updates(), updatesBefore + 3);
    EXPECT_EQ(host().stage().begun, rendersBefore + 1);
}

// A stall far beyond what 16.16 seconds can hold still yields exactly one update and a small remainder.
TEST_F(MovieTest, LongStallUpdatesOnce) {
    LoadOneSceneMovie();
    host().StepAfterFrames(1);
    const int before = updates();
    // This is 100000 seconds in 16.16 form, past the 32767 whole seconds a signed 32-bit value can
    // hold. The product, 6553600000, does not fit 32 bits either, so the factor must be 64 bits
    // wide before the multiplication.
    host().clock().Advance(std::int64_t{65536} * 100000);
    host().Step();
    EXPECT_EQ(updates(), before + 1);
    host().Step();
    EXPECT_EQ(updates(), before + 1);
}

TEST_F(MovieTest, RenderTriggerIsPostedOncePerPendingUpdate) {
    LoadOneSceneMovie();
    // With the scene stopped and two steps run, no update is pending, so the requests below start
    // from an idle movie.
    movie().GetActiveScene()->Stop();
    host().StepAfterFrames(1);
    host().StepAfterFrames(1);
    EXPECT_EQ(host().TakeRenderTriggers(), 0u);

    movie().RequestUpdate();
    movie().RequestUpdate();
    // The message is posted and not sent: the window has seen nothing until the queue is read and
    // the message dispatched. Two requests have left one message, because the first was still
    // pending at the second.
    ASSERT_EQ(host().window().messages().size(), 0u);
    platform::MSG message{};
    ASSERT_TRUE(platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE));
    EXPECT_EQ(message.message, ondrel::Movie::kUpdateMessage);
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(message.lParam, reinterpret_cast<platform::LPARAM>(&movie()));
    platform::DispatchMessage(&message);
    EXPECT_EQ(host().TakeRenderTriggers(), 1u);

    // The pending update runs; afterwards a new request posts again.
    EXPECT_FALSE(host().StepAfterFrames(1));
    movie().RequestUpdate();
    EXPECT_EQ(host().TakeRenderTriggers(), 1u);
}

// A request made inside the update pass needs no message to wake the loop, since the loop is
// already running. It shows only in the step's result, which stays true although the scene is
// stopped.
TEST_F(MovieTest, RequestDuringTheUpdatePassPostsNothingButKeepsStepping) {
    LoadOneSceneMovie();
    movie().GetActiveScene()->Stop();
    host().StepAfterFrames(1);
    struct Requester {
        void Request(tarnwell::SwigScriptObject) { movie->RequestUpdate(); }
        ondrel::Movie* movie;
    } requester{&movie()};
    movie().GetActiveScene()->GetOnUpdate().Connect(&requester, &Requester::Request);

    EXPECT_TRUE(host().StepAfterFrames(1));
    EXPECT_EQ(host().TakeRenderTriggers(), 0u);
    // The requester is a local object, so the signal must let go of it before the test returns.
    movie().GetActiveScene()->GetOnUpdate().Disconnect(&requester, &Requester::Request);
}

// Requests may be posted from another thread but run inside the movie's step. Joining the poster
// first makes sure that both are queued before the step, and that only this thread touches the
// vector.
TEST_F(MovieTest, DispatcherRequestsRunAtTheNextStepAndKeepItGoing) {
    LoadOneSceneMovie();
    movie().GetActiveScene()->Stop();
    host().StepAfterFrames(1);
    CThreadDispatcher* dispatcher = movie().GetDispatcher();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(movie().GetDispatcher(), dispatcher);
    const CThreadDispatcher::ClientId client = dispatcher->NextClientId();
    std::vector<int> ran;
    // The second request posts a third, which waits for the next step.
    std::thread poster([&] {
        dispatcher->Post(client, [&ran] { ran.push_back(1); });
        dispatcher->Post(client, [&ran, dispatcher, client] {
            ran.push_back(2);
            // Posted while the queue is being run, so it is left for the following step and does
            // not lengthen the current one.
            dispatcher->Post(client, [&ran] { ran.push_back(3); });
        });
    });
    poster.join();
    EXPECT_EQ(host().TakeRenderTriggers(), 0u);

    // A request still pending keeps the step reporting work even when nothing else moves.
    EXPECT_TRUE(host().StepAfterFrames(1));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    host().Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // With the queue empty and the scene stopped, nothing is left to keep the loop going.
    EXPECT_FALSE(host().StepAfterFrames(1));
}

TEST_F(MovieTest, HostDispatcherIsNeitherDrainedNorTaken) {
    CThreadDispatcher hostDispatcher;
    // A dispatcher given by the host stays the host's to run: the movie hands it out through
    // GetDispatcher, but its steps leave the queue alone until the host calls ProcessAll.
    movie().Initialize(host().window().hwnd(), &hostDispatcher);
    EXPECT_EQ(movie().GetDispatcher(), &hostDispatcher);
    int ran = 0;
    hostDispatcher.Post(hostDispatcher.NextClientId(), [&ran] { ++ran; });
    host().StepAfterFrames(1);
    EXPECT_EQ(ran, 0);
    hostDispatcher.ProcessAll();
    EXPECT_EQ(ran, 1);
}

TEST_F(MovieTest, TexturesReleasedOnOtherThreadsWaitForTheNextEnabledStep) {
    testkit::DebugOutputCapture output;
    // A texture deleted off the movie's thread is only noted in a shared list, in call order, and
    // a debug line is written for each one.
    std::thread releaser([] {
        ondrel::Movie::DeleteTexture(7);
        ondrel::Movie::DeleteTexture(8);
    });
    releaser.join();
    {
        // The guard has a scope of its own so that the lock is free again before the steps below,
        // which work on the same list.
        const std::lock_guard<std::mutex> guard(ondrel::Movie::g_csLocker);
        EXPECT_EQ(ondrel::Movie::g_FreeTexture, (std::vector<std::uint32_t>{7, 8}));
    }
    EXPECT_EQ(output.text(), u"[Parvel] Delete texture in difference thread\n[Parvel] Delete texture in difference thread\n");

    movie().EnableRender(false);
    // A step with rendering disabled leaves both textures in the list; the first enabled step
    // empties it.
    host().StepAfterFrames(1);
    {
        const std::lock_guard<std::mutex> guard(ondrel::Movie::g_csLocker);
        EXPECT_EQ(ondrel::Movie::g_FreeTexture.size(), 2u);
    }
    movie().EnableRender(true);
    host().Step();
    const std::lock_guard<std::mutex> guard(ondrel::Movie::g_csLocker);
    EXPECT_TRUE(ondrel::Movie::g_FreeTexture.empty());
}

}  // namespace
}  // namespace movie_test
