#pragma once
// MovieHost: drives a movie the way the shell does, deterministically: a fake clock installed for the host's
// lifetime, a recording window that receives the movie's render triggers, and a stage that counts the render
// passes it frames. Construct it on the thread that runs the movie (the UI thread).
// Header-only: the kit library itself does not link the engine.

#include "kit/FakeClock.h"
#include "kit/RecordingWindow.h"

#include "ondrel/Movie.h"
#include "ondrel/RenderContext.h"
#include "ondrel/Stage.h"
#include "platform/Messages.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace testkit {

// A stage that draws nothing and counts the passes framed on it.
class CountingStage : public ondrel::Stage {
public:
    bool BeginScene(ondrel::RenderContext*) override {
        ++begun;
        return true;
    }
    bool EndScene() override {
        ++ended;
        return true;
    }

    int begun = 0;
    int ended = 0;
};

class MovieHost {
public:
    // One frame at 30 per second on the default fake clock.
    static constexpr std::int64_t kFrameTicks = 2184;

    // The clock is installed before the movie exists, so the movie's frame clock runs on it. The movie is
    // initialised with the window only: it owns its dispatcher.
    MovieHost() : movie_(new ondrel::Movie()) { movie_->Initialize(window_.hwnd()); }

    ondrel::Movie& movie() { return *movie_; }
    FakeClock& clock() { return clock_; }
    RecordingWindow& window() { return window_; }
    CountingStage& stage() { return stage_; }
    ondrel::RenderContext& context() { return context_; }

    // One step of the render burst; whether the movie reports more work.
    bool Step() { return movie_->UpdateAndRender(&stage_, &context_); }

    // Moves the clock on by whole frames, then steps once.
    bool StepAfterFrames(std::int64_t frames) {
        clock_.Advance(frames * kFrameTicks);
        return Step();
    }

    // Delivers the messages waiting for this thread and returns how many render triggers the window got
    // since the last call.
    std::size_t TakeRenderTriggers() {
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessage(&message);
        }
        const std::size_t count = window_.messages(ondrel::Movie::kUpdateMessage).size();
        window_.clear();
        return count;
    }

private:
    FakeClock clock_;
    RecordingWindow window_;
    CountingStage stage_;
    ondrel::RenderContext context_;
    boost::intrusive_ptr<ondrel::Movie> movie_;
};

}  // namespace testkit
