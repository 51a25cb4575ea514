// The window's routes to the input helpers: the navigation driver's wheel, slide and button messages reach the
// navigator, talk and end keys nobody took go on to the keyboard driver, and the swipe recogniser sees the
// pointer before the movie.

#include "ShellWindowFixture.h"

#include "Parvel/ShellMessages.h"

#include "platform/DeviceIo.h"
#include "platform/Messages.h"

#include <string>
#include <vector>

namespace shellwindow {
namespace {

namespace keyboard_simulation = platform::keyboard_simulation;

using Parvel::Services::Navigator::WheelEvent;

// What the helpers' events told, and how its listeners answer.
struct Recorder {
    void Wheel(WheelEvent) { events.push_back("OnWheel"); }
    void WheelEnd(WheelEvent) { events.push_back("OnWheelEnd"); }
    void SwipeUp(bool&) { events.push_back("OnSwipeUp"); }
    // The event is recorded whatever the answer; handled then tells the sender whether the key was
    // taken or should go on.
    void ButtonDown(std::uint32_t, bool& handled) {
        events.push_back("OnButtonDown");
        handled = handleButton;
    }
    void ButtonUp(std::uint32_t, bool& handled) {
        events.push_back("OnButtonUp");
        handled = handleButton;
    }
    // Leaves no entry in events; it only answers, and the effect shows in completed.
    void Left(bool& handled) { handled = takeSwipes; }
    // The code is cast to signed so that it fits in one list with the coordinates, which can then
    // be compared in a single step.
    void SwipeComplete(std::uint32_t code, std::int32_t x, std::int32_t y) {
        completed.push_back({static_cast<std::int32_t>(code), x, y});
    }

    std::vector<std::string> events;
    // Answer to both button events; true stops a talk or end key from going on to the keyboard
    // driver.
    bool handleButton = false;
    bool takeSwipes = false;
    // One entry for each completed swipe, as code, x, y.
    std::vector<std::vector<std::int32_t>> completed;
};

class InputRoutesTest : public ShellWindowFixture {
protected:
    void SetUp() override {
        ShellWindowFixture::SetUp();
        keyboard_simulation::Reset();
        Parvel::Services::Navigator::Navigator& navigator = application->GetNavigator();
        navigator.OnWheel.Connect(&recorder, &Recorder::Wheel);
        navigator.OnWheelEnd.Connect(&recorder, &Recorder::WheelEnd);
        navigator.OnSwipeUp.Connect(&recorder, &Recorder::SwipeUp);
        navigator.OnButtonDown.Connect(&recorder, &Recorder::ButtonDown);
        navigator.OnButtonUp.Connect(&recorder, &Recorder::ButtonUp);
        application->GetGlidex().OnLeft.Connect(&recorder, &Recorder::Left);
        application->GetGlidex().OnSwipeComplete.Connect(&recorder, &Recorder::SwipeComplete);
        // Drops the lines logged while the window was set up, so that a test finds only its own.
        log.lines.clear();
    }
    void TearDown() override {
        // The simulated keyboard is shared by the tests, so its recorded controls are cleared
        // before the next one.
        keyboard_simulation::Reset();
        ShellWindowFixture::TearDown();
    }

    // Connected by address, so it has to stay in place for as long as the events can fire.
    Recorder recorder;
};

TEST_F(InputRoutesTest, NavigationDriverMessagesReachTheNavigator) {
    using Controls = std::vector<keyboard_simulation::Control>;
    // For message 1232, wParam 1 is down and 2 is up, and lParam is the key. The control's bytes
    // repeat both: 0x01 or 0x00 for pressed or released, then 0x72 for key 114 or 0x73 for key
    // 115. Other keys, such as 13, send no control.
    const struct Case {
        const char* name;
        platform::UINT message;
        platform::WPARAM wParam;
        platform::LPARAM lParam;
        bool handleButton;
        std::vector<std::string> events;
        std::string line;
        Controls controls;
    } cases[] = {
        {"wheel", 1224, 0x0805, 0x00300201, false, {"OnWheel"}, "0 navigator - OnWMWheel", {}},
        {"wheel end", 1225, 0x0005, 0x00300201, false, {"OnWheelEnd"}, "0 navigator - OnWMWheelEnd", {}},
        {"slide up", 1230, 0x0600, 0, false, {"OnSwipeUp"}, "0 navigator - Slide Up", {}},
        {"slide end", 1231, 0, 0, false, {}, "0 navigator - OnWMSlideEnd", {}},
        {"other key down", 1232, 1, 13, false, {"OnButtonDown"}, "0 application - keydown 13", {}},
        {"other key up", 1232, 2, 13, false, {"OnButtonUp"}, "0 application - keyup 13", {}},
        {"talk taken", 1232, 1, 114, true, {"OnButtonDown"}, "0 navigator - OnWMButton 114", {}},
        {"talk pressed", 1232, 1, 114, false, {"OnButtonDown"}, "0 parvelmain - Sending talk key to windows mobile.",
         {{0xB201C, {0x01, 0x00, 0x72, 0x00}}}},
        {"end released", 1232, 2, 115, false, {"OnButtonUp"}, "0 parvelmain - Sending end key to windows mobile.",
         {{0xB201C, {0x00, 0x00, 0x73, 0x00}}}},
        // Neither down nor up: no event, yet the end key still goes to the system, as released.
        {"end of another kind", 1232, 3, 115, false, {}, "0 parvelmain - Sending end key to windows mobile.",
         {{0xB201C, {0x00, 0x00, 0x73, 0x00}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.events.clear();
        log.lines.clear();
        keyboard_simulation::Reset();
        // Set before the message goes out, because SendMessage returns only after the listeners
        // have answered.
        recorder.handleButton = c.handleButton;
        EXPECT_EQ(platform::SendMessage(window, c.message, c.wParam, c.lParam), 0);
        // The whole list is compared, so an extra event fails the row as much as a missing one;
        // the slide end expects none.
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(keyboard_simulation::Controls(), c.controls);
    }
    // The table's slide up is followed by its slide end, so no slide may be left open here. Keep
    // those two rows in that order.
    EXPECT_FALSE(application->GetNavigator().IsSlideInProgress());
}

TEST_F(InputRoutesTest, ADestroyedShellLeavesTheDriverMessagesAlone) {
    // Only the flag changes; the window is still there, so the messages below do reach its
    // procedure.
    Parvel::GetShellState().destroyed = true;
    for (const platform::UINT message : {1224u, 1225u, 1230u, 1232u}) {
        // For 1232 these arguments are the untaken press of the talk key, which sends a control
        // while the shell is alive.
        platform::SendMessage(window, message, 1, 114);
    }
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(keyboard_simulation::Controls().empty());
}

TEST_F(InputRoutesTest, PointerMessagesGoThroughTheSwipeRecogniser) {
    // 120 pixels to the right and 30 lower: a swipe to the left, which nobody takes at first.
    for (const bool take : {false, true}) {
        recorder.takeSwipes = take;
        // The press is at (100, 100) and the release at (220, 130), so the pointer has moved by
        // 120 and 30.
        platform::SendMessage(window, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(100, 100));
        platform::SendMessage(window, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(220, 130));
    }
    // Two swipes leave one entry, so the answer given to OnLeft decides whether OnSwipeComplete
    // follows. Its coordinates are those of the release, not of the press.
    EXPECT_EQ(recorder.completed, (std::vector<std::vector<std::int32_t>>{{231, 220, 130}}));
}

}  // namespace
}  // namespace shellwindow
