// The application's side of the input helpers: slides and recognised swipes become engine keys for the root
// movie, a handled swipe reaches the movie as a completed swipe, and a navigation resets the input modes.

#include "ShellMovies.h"

#include "platform/Messages.h"
#include "platform/NavigationDriver.h"

#include <gtest/gtest.h>

namespace shellapp {
namespace {

class SwipeInputTest : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        ASSERT_EQ(LaunchDefault(), "");
        ondrel::Keyboard* keyboard = application->GetRootMovie()->GetKeyboard();
        keyboard->onKeyDown.Connect(this, &SwipeInputTest::KeyDown);
        keyboard->onKeyUp.Connect(this, &SwipeInputTest::KeyUp);
    }

    void KeyDown(tarnwell::firing_ref<ondrel::Key> key) { keys.push_back("down " + std::to_string(key->code)); }
    void KeyUp(tarnwell::firing_ref<ondrel::Key> key) { keys.push_back("up " + std::to_string(key->code)); }

    // A pointer down at (200, 200) and up at (200 + dx, 200 + dy) through the recogniser.
    bool Swipe(std::int32_t dx, std::int32_t dy) {
        Parvel::Services::Glidex::Glidex& glidex = application->GetGlidex();
        glidex.ProcessMouseMessage(platform::WM_LBUTTONDOWN, 200, 200);
        return glidex.ProcessMouseMessage(platform::WM_LBUTTONUP, 200 + dx, 200 + dy);
    }

    std::vector<std::string> keys;
};

TEST_F(SwipeInputTest, SlidesAndSwipesBecomeEngineKeys) {
    struct Case {
        const char* name;
        std::function<void(Parvel::Application&)> input;
        std::uint32_t code;  // 0: no key
    };
    const std::vector<Case> cases = {
        {"slide up", [](Parvel::Application& app) { app.GetNavigator().OnWMSlide(0x0600, 0); }, 228},
        {"slide down", [](Parvel::Application& app) { app.GetNavigator().OnWMSlide(0x0200, 0); }, 229},
        {"slide left", [](Parvel::Application& app) { app.GetNavigator().OnWMSlide(0x0400, 0); }, 0},
        {"slide right", [](Parvel::Application& app) { app.GetNavigator().OnWMSlide(0x0000, 0); }, 0},
        {"swipe up", [this](Parvel::Application&) { Swipe(0, -60); }, 228},
        {"swipe down", [this](Parvel::Application&) { Swipe(0, 60); }, 229},
        {"swipe finger left", [this](Parvel::Application&) { Swipe(-120, 0); }, 230},
        {"swipe finger right", [this](Parvel::Application&) { Swipe(120, 0); }, 231},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        keys.clear();
        test.input(*application);
        application->GetNavigator().OnWMSlideEnd();
        const std::vector<std::string> expected =
            test.code == 0 ? std::vector<std::string>{}
                           : std::vector<std::string>{"down " + std::to_string(test.code), "up " + std::to_string(test.code)};
        EXPECT_EQ(keys, expected);
    }

    keys.clear();
    application->AllowInputProcessing(false);
    application->GetNavigator().OnWMSlide(0x0600, 0);
    EXPECT_FALSE(Swipe(0, 60));
    EXPECT_TRUE(keys.empty());
}

// Handles every swipe the recogniser reports, after the application's own listener.
struct Handler {
    void Handle(bool& handled) {
        seen.push_back(handled);
        handled = true;
    }
    std::vector<bool> seen;
};

TEST_F(SwipeInputTest, AHandledSwipeCompletesInTheMovieAtThePointerUp) {
    Handler handler;
    application->GetGlidex().OnDown.Connect(&handler, &Handler::Handle);
    EXPECT_TRUE(Swipe(-10, 60));
    // The application's key went unconsumed (nothing has the focus), so the flag was still false.
    EXPECT_EQ(handler.seen, std::vector<bool>{false});
    EXPECT_EQ(keys, (std::vector<std::string>{"down 229", "up 229"}));
    EXPECT_EQ(application->GetRootMovie()->GetMouseX(), 190);
    EXPECT_EQ(application->GetRootMovie()->GetMouseY(), 260);
}

TEST_F(SwipeInputTest, ANavigationSetsVerticalSwipeModeAndBothSwipeDirections) {
    platform::navigation_simulation::Reset();
    application->GetNavigator().SetHWND(window.hwnd());
    application->GetGlidex().DisableAll();
    application->GetNavigation()->OnNavigate.Invoke(0);
    EXPECT_EQ(platform::navigation_simulation::Calls(), std::vector<std::u16string>{u"set mode 0x60"});
    EXPECT_TRUE(application->GetGlidex().GetVerticalEnabled());
    EXPECT_TRUE(application->GetGlidex().GetHorizontalEnabled());
}

}  // namespace
}  // namespace shellapp
