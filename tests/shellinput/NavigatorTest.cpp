// The navigator: the driver modes SetMode asks for, slides that fire one event each, wheel reports and the
// wheel's button.

#include "InputFixture.h"

#include "Parvel/Navigator.h"


#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace shellinput {
namespace {

using Parvel::Services::Navigator::Navigator;
using Parvel::Services::Navigator::WheelEvent;
namespace navigation_simulation = platform::navigation_simulation;

// Calls the navigator directly with the parameters of window messages and compares three outcomes:
// the events its listeners receive, the modes the simulated driver is given and the lines that
// reach the log. The fixture's sink records those lines through the channel handed to the
// navigator here. Slides carry state from one message to the next and need an end before another
// can fire, whereas wheel and button messages are each decoded on their own.
class NavigatorTest : public InputFixture {
protected:
    Navigator navigator{Channel(u"navigator")};
};

// The driver values for modes 1 and 2 combine into the one for mode 3: 0x60 | 0xA0 is 0xE0. Mode 4
// is the wheel and excludes the other two, so 5 (4 + 1) and 6 (4 + 2) are refused. A refusal calls
// no driver, leaves the platform mode at its base value and writes one line.
TEST_F(NavigatorTest, SetModeGivesTheDriverItsModeOrRefusesWithALine) {
    // A made-up value that is not null is enough, as the simulation merely records the calls.
    const platform::HWND window = reinterpret_cast<platform::HWND>(std::uintptr_t{0x1000});
    struct Case {
        std::uint32_t mode;
        bool withWindow;
        const char16_t* driverCall;  // null: the driver is not called
        std::string line;
    };
    const std::vector<Case> cases = {
        {1, true, u"set mode 0x60", ""},
        {2, true, u"set mode 0xA0", ""},
        {3, true, u"set mode 0xE0", ""},
        {4, true, u"set mode 0x24", ""},
        {0, true, nullptr, "3 navigator - Cannot disable Navigator this way for now."},
        {5, true, nullptr, "3 navigator - Cannot enable slide and wheel at the same time."},
        {6, true, nullptr, "3 navigator - Cannot enable slide and wheel at the same time."},
        {1, false, nullptr, "3 navigator - Calling SetMode before hWnd is initialized with SetHWND()"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << test.mode << (test.withWindow ? "" : " without window"));
        navigation_simulation::Reset();
        log.lines.clear();
        // A new navigator for each case, so that neither a window nor a mode carries over. The
        // last case depends on this, since it needs one that was never given a window.
        Navigator fresh(Channel(u"navigator"));
        if (test.withWindow) fresh.SetHWND(window);
        fresh.SetMode(test.mode);
        if (test.driverCall != nullptr) {
            EXPECT_EQ(navigation_simulation::Calls(), std::vector<std::u16string>{test.driverCall});
            EXPECT_TRUE(log.lines.empty());
        } else {
            EXPECT_TRUE(navigation_simulation::Calls().empty());
            EXPECT_EQ(fresh.GetPlatformMode(), Navigator::kBaseMode);
            EXPECT_EQ(log.lines, std::vector<std::string>{test.line});
        }
    }
}

// One counter per direction, so that a case can name its counter through a member pointer and an
// event on the wrong side shows up as well.
struct SlideCounts {
    int up = 0, down = 0, left = 0, right = 0;
};

TEST_F(NavigatorTest, OneSlideFiresOneEventUntilTheDriverEndsIt) {
    SlideCounts counts;
    // Returns a callable that refers to the counter itself, so the counts must outlive the
    // listeners that are built from it.
    const auto count = [](int& counter) { return [&counter](bool&) { ++counter; }; };
    // Connect takes an object and a member function, so each callable is wrapped in a listener
    // with an Invoke method.
    struct Listener {
        std::function<void(bool&)> call;
        void Invoke(bool& handled) { call(handled); }
    } up{count(counts.up)}, down{count(counts.down)}, left{count(counts.left)}, right{count(counts.right)};
    navigator.OnSwipeUp.Connect(&up, &Listener::Invoke);
    navigator.OnSwipeDown.Connect(&down, &Listener::Invoke);
    navigator.OnSwipeLeft.Connect(&left, &Listener::Invoke);
    navigator.OnSwipeRight.Connect(&right, &Listener::Invoke);

    struct Case {
        platform::WPARAM wParam;
        int SlideCounts::*fired;  // null: no event
        std::string line;
    };
    // The direction sits in the second byte of wParam, and the low byte is ignored: 0x0611 is up
    // just like 0x0600. For 0x0100 the unknown value 1 goes into the log as the raw character, not
    // as a digit.
    const std::vector<Case> cases = {
        {0x0000, &SlideCounts::right, "0 navigator - Slide Right"},
        {0x0200, &SlideCounts::down, "0 navigator - Slide Down"},
        {0x0400, &SlideCounts::left, "0 navigator - Slide Left"},
        {0x0611, &SlideCounts::up, "0 navigator - Slide Up"},
        {0x0100, nullptr, std::string("2 navigator - Slide with unknown direction: ") + '\x01'},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "wParam 0x" << std::hex << test.wParam);
        // The counters run on through all cases, so each one compares with a copy taken before its
        // slide.
        const SlideCounts before = counts;
        log.lines.clear();
        navigator.OnWMSlide(test.wParam, 0);
        // A valid slide up that must be blocked, because the first one has not ended. This holds
        // even after an unknown direction, which fires no event but still starts a slide.
        navigator.OnWMSlide(0x0600, 0);
        EXPECT_TRUE(navigator.IsSlideInProgress());
        // Clears the state; without it the next case's first slide would be blocked too.
        navigator.OnWMSlideEnd();
        EXPECT_FALSE(navigator.IsSlideInProgress());

        SlideCounts expected = before;
        // Adds one to the expected counter only. All four are compared afterwards, which also
        // catches an extra event from the blocked slide.
        if (test.fired != nullptr) ++(expected.*test.fired);
        EXPECT_EQ(counts.up, expected.up);
        EXPECT_EQ(counts.down, expected.down);
        EXPECT_EQ(counts.left, expected.left);
        EXPECT_EQ(counts.right, expected.right);
        EXPECT_EQ(log.lines, (std::vector<std::string>{test.line,
                                                       "0 navigator - OnWMSlide - blocking to avoid multiple slide message",
                                                       "0 navigator - OnWMSlideEnd"}));
    }
}

// The low byte of wParam is the speed and the byte above it the direction, where 0x08 is clockwise
// and both 0x07 and 0 are counterclockwise. In lParam 0x12345678 the start is 0x78, the current
// position 0x56 and the total movement 0x1234.
TEST_F(NavigatorTest, WheelMessagesBecomeWheelEvents) {
    struct Case {
        platform::WPARAM wParam;
        platform::LPARAM lParam;
        WheelEvent expected;
    };
    // The third row has its 8 in the speed byte, so it must not read as clockwise. The last sets
    // bits above the low word of wParam, which are ignored, and fills lParam with ones to show
    // that the values come out unsigned.
    const std::vector<Case> cases = {
        {0x0805, 0x12345678, {Parvel::Services::Navigator::WheelDirection_Clockwise, 5, 0x78, 0x56, 0x1234}},
        {0x0705, 0x12345678, {Parvel::Services::Navigator::WheelDirection_CounterClockwise, 5, 0x78, 0x56, 0x1234}},
        {0x0008, 0, {Parvel::Services::Navigator::WheelDirection_CounterClockwise, 8, 0, 0, 0}},
        {0x1208FF, static_cast<platform::LPARAM>(0xFFFFFFFFu), {Parvel::Services::Navigator::WheelDirection_Clockwise, 0xFF, 0xFF, 0xFF, 0xFFFF}},
    };
    struct Recorder {
        // Optional, so that an event that did not fire is told apart from one whose fields are all
        // 0.
        std::optional<WheelEvent> wheel, end;
        void OnWheel(WheelEvent event) { wheel = event; }
        void OnWheelEnd(WheelEvent event) { end = event; }
    } recorder;
    navigator.OnWheel.Connect(&recorder, &Recorder::OnWheel);
    navigator.OnWheelEnd.Connect(&recorder, &Recorder::OnWheelEnd);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "wParam 0x" << test.wParam << " lParam 0x" << test.lParam);
        log.lines.clear();
        // Empties both results but keeps the object's address, so the connections made above still
        // hold.
        recorder = {};
        navigator.OnWMWheel(test.wParam, test.lParam);
        navigator.OnWMWheelEnd(test.wParam, test.lParam);
        // Both messages carry the same layout, so one expectation serves for the wheel event and
        // the end event.
        for (const std::optional<WheelEvent>& got : {recorder.wheel, recorder.end}) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(got->direction, test.expected.direction);
            EXPECT_EQ(got->speed, test.expected.speed);
            EXPECT_EQ(got->startPosition, test.expected.startPosition);
            EXPECT_EQ(got->currentPosition, test.expected.currentPosition);
            EXPECT_EQ(got->totalMovement, test.expected.totalMovement);
        }
        EXPECT_EQ(log.lines, (std::vector<std::string>{"0 navigator - OnWMWheel", "0 navigator - OnWMWheelEnd"}));
    }
}

// Action 1 fires the down event and 2 the up event, and the answer is the flag the listener leaves
// behind. Another action is logged but fires nothing.
TEST_F(NavigatorTest, TheButtonFiresItsNativeEventsAndAnswersTheHandledFlag) {
    struct Recorder {
        std::vector<std::string> calls;
        bool handle = false;
        void Down(std::uint32_t key, bool& handled) {
            calls.push_back("down " + std::to_string(key));
            handled = handle;
        }
        void Up(std::uint32_t key, bool& handled) {
            calls.push_back("up " + std::to_string(key));
            handled = handle;
        }
    } recorder;
    navigator.OnButtonDown.Connect(&recorder, &Recorder::Down);
    navigator.OnButtonUp.Connect(&recorder, &Recorder::Up);

    EXPECT_FALSE(navigator.OnWMButton(1, 114));
    recorder.handle = true;
    EXPECT_TRUE(navigator.OnWMButton(2, 115));
    // The recorder would still set the flag, so the false answer shows that no listener was asked.
    EXPECT_FALSE(navigator.OnWMButton(3, 91));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"down 114", "up 115"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"0 navigator - OnWMButton 114", "0 navigator - OnWMButton 115",
                                                   "0 navigator - OnWMButton 91"}));
}

}  // namespace
}  // namespace shellinput
