// The swipe recogniser: which moves count as swipes, which event each fires, and when the swipe is taken.

#include "InputFixture.h"

#include "Parvel/Glidex.h"

#include "platform/Messages.h"

#include <gtest/gtest.h>

namespace shellinput {
namespace {

using Parvel::Services::Glidex::Glidex;

// Records the events a swipe fires; handles them (sets the flag) when asked to.
struct SwipeRecorder {
    // Connects this object's address to the recogniser, so the recorder must stay where it is
    // while swipes are being fed.
    explicit SwipeRecorder(Glidex& glidex) {
        glidex.OnUp.Connect(this, &SwipeRecorder::Up);
        glidex.OnDown.Connect(this, &SwipeRecorder::Down);
        glidex.OnLeft.Connect(this, &SwipeRecorder::Left);
        glidex.OnRight.Connect(this, &SwipeRecorder::Right);
        glidex.OnSwipeComplete.Connect(this, &SwipeRecorder::Complete);
    }
    void Up(bool& handled) { Fired("up", handled); }
    void Down(bool& handled) { Fired("down", handled); }
    void Left(bool& handled) { Fired("left", handled); }
    void Right(bool& handled) { Fired("right", handled); }
    // Overwrites the flag with the chosen answer, whatever it held before. The recogniser reads it
    // back after the event to decide whether the swipe completes.
    void Fired(const std::string& name, bool& handled) {
        events.push_back(name);
        handled = handle;
    }
    // Puts the code and the pointer-up position into one text, so that a single list shows both
    // the events and their order.
    void Complete(std::uint32_t code, std::int32_t x, std::int32_t y) {
        events.push_back("complete " + std::to_string(code) + " " + std::to_string(x) + "," + std::to_string(y));
    }

    // On by default, so a recognised swipe completes unless a test turns this off first.
    bool handle = true;
    std::vector<std::string> events;
};

class GlidexTest : public InputFixture {
protected:
    // A pointer down at (200, 200) and up at (200 + dx, 200 + dy): whether the up was taken.
    bool Swipe(std::int32_t dx, std::int32_t dy) {
        // The down is not taken even when a swipe follows from it; only the up can be.
        EXPECT_FALSE(glidex.ProcessMouseMessage(platform::WM_LBUTTONDOWN, 200, 200));
        return glidex.ProcessMouseMessage(platform::WM_LBUTTONUP, 200 + dx, 200 + dy);
    }

    // Must be declared before the recorder, which connects to it during its own construction.
    Glidex glidex{Channel(u"Glidex")};
    SwipeRecorder recorder{glidex};
};

// The larger distance picks the axis, and a tie goes across. The move must then exceed 100 across
// or 50 up or down: 101 counts and 100 does not. A move of (120, 30) ends at (320, 230) and fires
// left with code 231, so the across events are named opposite to the pointer's movement, while up
// and down follow it.
TEST_F(GlidexTest, MovesBeyondTheThresholdsAreSwipesWithTheirCodes) {
    struct Case {
        std::int32_t dx, dy;  // screen coordinates: y grows downwards
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {120, 30, {"left", "complete 231 320,230"}},
        {120, 40, {"left", "complete 231 320,240"}},
        {-120, -40, {"right", "complete 230 80,160"}},
        {120, 120, {"left", "complete 231 320,320"}},  // as wide as tall: across
        {10, -60, {"up", "complete 229 210,140"}},
        {-10, 60, {"down", "complete 228 190,260"}},
        {100, 0, {}},                                     // not beyond 100 across
        {0, 50, {}},                                      // not beyond 50 up or down
        {-101, 0, {"right", "complete 230 99,200"}},
        {0, -51, {"up", "complete 229 200,149"}},
        {0, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << test.dx << " dy " << test.dy);
        recorder.events.clear();
        // The up is taken exactly when events are expected, so the empty cases also check that the
        // message is passed on.
        EXPECT_EQ(Swipe(test.dx, test.dy), !test.events.empty());
        EXPECT_EQ(recorder.events, test.events);
    }
}

// With the flag left false the direction event still fires, but the up is reported as not taken
// and no completion follows.
TEST_F(GlidexTest, AnUnhandledSwipeIsNotTakenAndDoesNotComplete) {
    recorder.handle = false;
    EXPECT_FALSE(Swipe(120, 30));
    EXPECT_FALSE(Swipe(10, -60));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"left", "up"}));
}

// The axis is chosen by distance before the switches matter, and there is no falling back to the
// other one. With across switched off, (120, 60) fires nothing although 60 exceeds 50, because 120
// makes it a move across.
TEST_F(GlidexTest, EachDirectionCanBeSwitchedOff) {
    struct Case {
        bool vertical, horizontal;
        std::int32_t dx, dy;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {false, true, 10, -60, {}},
        {true, false, 120, 30, {}},
        // A steep diagonal that fails across still counts up and down, and the other way round.
        {true, true, 120, 130, {"down", "complete 228 320,330"}},
        {true, false, 120, 60, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << test.vertical << " horizontal " << test.horizontal << " dx "
                                        << test.dx << " dy " << test.dy);
        recorder.events.clear();
        // The same recogniser serves all cases, so both switches are set every time to undo the
        // previous case.
        glidex.SetVerticalEnabled(test.vertical);
        glidex.SetHorizontalEnabled(test.horizontal);
        EXPECT_EQ(Swipe(test.dx, test.dy), !test.events.empty());
        EXPECT_EQ(recorder.events, test.events);
    }
}

TEST_F(GlidexTest, WithBothDirectionsOffAPointerDownIsNotRemembered) {
    // Across is still on, so the down at (500, 0) is remembered as the start.
    glidex.SetVerticalEnabled(false);
    EXPECT_FALSE(glidex.ProcessMouseMessage(platform::WM_LBUTTONDOWN, 500, 0));
    glidex.DisableAll();
    EXPECT_FALSE(glidex.GetVerticalEnabled());
    EXPECT_FALSE(glidex.GetHorizontalEnabled());
    // With both directions off this down leaves the remembered start at (500, 0), and the up after
    // it fires nothing.
    EXPECT_FALSE(glidex.ProcessMouseMessage(platform::WM_LBUTTONDOWN, 0, 0));
    EXPECT_FALSE(glidex.ProcessMouseMessage(platform::WM_LBUTTONUP, 0, 0));
    EXPECT_TRUE(recorder.events.empty());

    glidex.SetHorizontalEnabled(true);
    // A move is not taken, and it does not shift the start either.
    EXPECT_FALSE(glidex.ProcessMouseMessage(platform::WM_MOUSEMOVE, 0, 0));
    // Measured from (500, 0), the up at (0, 0) is a move of -500 across, which fires right. Had
    // the down at (0, 0) been remembered, the distance would be 0 and nothing would fire.
    EXPECT_TRUE(glidex.ProcessMouseMessage(platform::WM_LBUTTONUP, 0, 0));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"right", "complete 230 0,0"}));
}

}  // namespace
}  // namespace shellinput
