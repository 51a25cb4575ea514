// Soft keys on the menu bar: saving, restoring and locking pairs, presses, and putting the pair back when the
// shell returns to the page it left.

#include "kit/RecordingWindow.h"
#include "kit/ShellFixture.h"

#include "ShellMovies.h"

#include "platform/ShellLibrary.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <functional>

namespace shellapp {
namespace {

using Bstrlib::BString;
using Parvel::Application;
using Parvel::Softkey;

// Sets soft keys through the application and reads the result back from the simulated menu bar, so
// the tests check what a user would see. The fixture creates a menu bar for its window and hands
// both to the application. From there a pair goes either straight to the buttons or, while the
// keys are locked, into the saved state that an unlock restores. Key makes a key with a text and
// an empty function reference, enough where nothing is pressed; the press test builds its own key
// from Lua.
Softkey Key(const char16_t* text) { return Softkey(BString(text), tarnwell::LuaObjectRef()); }

// Keeps the menu bar's handle, so that a test can read or overwrite the buttons without going
// through the application.
class SoftkeyTest : public testkit::ShellFixture {
protected:
    // Also called by hand for each row of the sequence test, so it has to work repeatedly on the
    // same window.
    void SetUp() override {
        testkit::ShellFixture::SetUp();
        platform::SHMENUBARINFO info{};
        info.cbSize = sizeof info;
        info.hwndParent = window.hwnd();
        // The handle is filled in by this call, so it is read only after success.
        ASSERT_TRUE(platform::shell_library::Entry34(&info));
        menuBar = info.hwndMB;
        application->SetHWND(window.hwnd());
        application->SetMenuBar(menuBar);
    }

    // The buttons' texts, "left|right".
    std::string Buttons() const {
        const auto text = [this](int button) {
            const auto shown = platform::shell_library_simulation::MenuBarButtonText(menuBar, button);
            // A button without a text shows as "?", so the comparison fails readably.
            return platform::Utf16ToUtf8(shown.value_or(u"?"));
        };
        return text(platform::kLeftSoftKeyButton) + "|" + text(platform::kRightSoftKeyButton);
    }

    testkit::RecordingWindow window{u"Parvel"};
    platform::HWND menuBar = nullptr;
};

// Each row runs its steps on a fresh application and compares the final buttons and the complaints
// about an empty stack.
TEST_F(SoftkeyTest, SequencesOfSavesRestoresAndLocks) {
    constexpr const char* kNoLeft = "0 application - Attempted to restore a LSK that isn't in the stack!";
    constexpr const char* kNoRight = "0 application - Attempted to restore a RSK that isn't in the stack!";
    struct Case {
        const char* name;
        std::function<void(Application&)> steps;
        std::string buttons;
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {"save, set, restore brings the old texts back",
         [](Application& app) {
             app.SetLeftSoftkey(Key(u"Menu"));
             app.SetRightSoftkey(Key(u"Back"));
             app.SaveSoftkeyState();
             app.SetLeftSoftkey(Key(u"Ok"));
             app.SetRightSoftkey(Key(u"Cancel"));
             app.RestoreSoftkeySate();
         },
         "Menu|Back", {}},
        {"a change while locked is what the unlock restores",
         [](Application& app) {
             app.SetLeftSoftkey(Key(u"Menu"));
             app.SetRightSoftkey(Key(u"Back"));
             app.LockSoftkeyState(Key(u"A"), Key(u"B"));
             // The lock saved Menu|Back and shows A|B. This change goes to the saved left key, so
             // the unlock brings C|Back.
             app.SetLeftSoftkey(Key(u"C"));
             app.UnlockSoftkeyState();
         },
         "C|Back", {}},
        {"the buttons keep the locked pair until the unlock",
         [](Application& app) {
             app.LockSoftkeyState(Key(u"A"), Key(u"B"));
             app.SetLeftSoftkey(Key(u"C"));
             app.SetRightSoftkey(Key(u"D"));
         },
         "A|B", {}},
        {"a second lock undoes the first before it saves",
         [](Application& app) {
             app.SetLeftSoftkey(Key(u"Menu"));
             app.SetRightSoftkey(Key(u"Back"));
             app.LockSoftkeyState(Key(u"A"), Key(u"B"));
             // Saving without undoing the first lock would store A|B, and the unlock would then
             // show that instead of Menu|Back.
             app.LockSoftkeyState(Key(u"X"), Key(u"Y"));
             app.UnlockSoftkeyState();
         },
         "Menu|Back", {}},
        {"restoring with nothing saved logs both sides and changes nothing",
         [](Application& app) {
             app.SetLeftSoftkey(Key(u"Menu"));
             app.SetRightSoftkey(Key(u"Back"));
             app.RestoreSoftkeySate();
         },
         "Menu|Back", {kNoLeft, kNoRight}},
        {"a restore while locked drops the saved pair and keeps the buttons and the lock",
         [](Application& app) {
             app.SetLeftSoftkey(Key(u"Menu"));
             app.SetRightSoftkey(Key(u"Back"));
             app.LockSoftkeyState(Key(u"A"), Key(u"B"));
             // Takes Menu|Back off the stack without showing it. The lock stays on, so the C set
             // next does not reach the buttons either.
             app.RestoreSoftkeySate();
             app.SetLeftSoftkey(Key(u"C"));
         },
         "A|B", {}},
        {"after a restore while locked the unlock finds nothing saved",
         [](Application& app) {
             app.LockSoftkeyState(Key(u"A"), Key(u"B"));
             app.RestoreSoftkeySate();
             // The restore above used up the only saved pair, so both sides are logged and A|B
             // stays.
             app.UnlockSoftkeyState();
         },
         "A|B", {kNoLeft, kNoRight}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Rebuilds the fixture so that no saved pair, lock or log line carries over. The
        // framework's own TearDown then matches the last SetUp.
        TearDown();
        // A failed assertion inside SetUp only leaves SetUp; this wrapper makes it end the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(SetUp());
        test.steps(*application);
        EXPECT_EQ(Buttons(), test.buttons);
        std::vector<std::string> restoreLines;
        for (const std::string& line : log.lines) {
            if (line.find("Attempted to restore") != std::string::npos) restoreLines.push_back(line);
        }
        EXPECT_EQ(restoreLines, test.logged);
    }
}

TEST_F(SoftkeyTest, APressRunsTheKeysFunctionWithItsContextWhileInputIsEnabled) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    // The chunk returns a function, so the call below leaves it on the stack for the reference to
    // take.
    ASSERT_EQ(luaL_loadstring(state.get(), "return function(context) pressed = context end"), 0);
    lua_call(state.get(), 0, 1);
    const tarnwell::LuaObjectRef function(state.get(), -1);
    lua_pushnumber(state.get(), 7);
    const tarnwell::LuaObjectRef context(state.get(), -1);
    lua_pop(state.get(), 2);
    application->SetRightSoftkey(Softkey(BString(u"Go"), function, context));

    const auto pressed = [&] {
        lua_getglobal(state.get(), "pressed");
        // An unset global is nil, not a number, and reads as -1; the context value 7 can't be
        // mistaken for it.
        const double value = lua_isnumber(state.get(), -1) ? lua_tonumber(state.get(), -1) : -1;
        lua_pop(state.get(), 1);
        return value;
    };
    application->AllowInputProcessing(false);
    // A press while input is off is dropped, not kept for later: the value is still -1 after input
    // is allowed again.
    application->OnSoftkeyCommand(Application::kRightSoftkey);
    EXPECT_EQ(pressed(), -1);
    application->AllowInputProcessing(true);
    // No left key was set, so this press has to pass without running the right key's function.
    application->OnSoftkeyCommand(Application::kLeftSoftkey);
    EXPECT_EQ(pressed(), -1);
    application->OnSoftkeyCommand(Application::kRightSoftkey);
    EXPECT_EQ(pressed(), 7);
}

TEST_F(SoftkeyTest, ReturningToThePageItLeftPutsThePairBack) {
    testkit::WriteConfiguration(Configuration());
    LaunchFailure();  // the configuration is read; the root package is missing and does not matter here
    Parvel::Navigation& navigation = *application->GetNavigation();
    const auto overwriteButtons = [this] {
        // Another program's menu bar takes the buttons while the shell is away.
        for (int button : {platform::kLeftSoftKeyButton, platform::kRightSoftKeyButton}) {
            platform::TBBUTTONINFO info{};
            info.cbSize = sizeof info;
            info.dwMask = platform::TBIF_TEXT;
            info.pszText = u"other";
            // Goes straight to the menu bar, so the application does not learn that its texts were
            // replaced.
            platform::SendMessage(menuBar, platform::TB_SETBUTTONINFO, static_cast<platform::WPARAM>(button),
                                  reinterpret_cast<platform::LPARAM>(&info));
        }
    };
    struct Case {
        const char* name;
        const char16_t* returnTo;
        std::string buttons;
    };
    // Both rows leave from Top.page; only the address on return differs, and with another page the
    // foreign texts stay.
    for (const Case& test : {Case{"the same page", u"Parvel://Top.page", "Menu|Back"},
                             Case{"another page", u"Parvel://Home\\Weather.page", "other|other"}}) {
        SCOPED_TRACE(test.name);
        navigation.SetCurrentAddress(tarnwell::URL(u"Parvel://Top.page"));
        application->SetShellActive(true);
        application->SetLeftSoftkey(Key(u"Menu"));
        application->SetRightSoftkey(Key(u"Back"));
        application->SetShellActive(false);
        overwriteButtons();
        // Set before the activation, since that is when the pair is put back or not.
        navigation.SetCurrentAddress(tarnwell::URL(test.returnTo));
        application->SetShellActive(true);
        EXPECT_EQ(Buttons(), test.buttons);
        // Leaves the shell inactive, so that the next row's activation is a real change.
        application->SetShellActive(false);
    }
}

TEST_F(SoftkeyTest, ActivationIsLoggedAndAnnounced) {
    struct Counter {
        void Count() { ++fired; }
        int fired = 0;
    } counter;
    application->OnVisibilityChanged.Connect(&counter, &Counter::Count);
    // The shell is not active yet, so this changes nothing and must not be announced.
    application->SetShellActive(false);
    EXPECT_EQ(counter.fired, 0);
    clock.Advance(65536);
    application->SetShellActive(true);
    EXPECT_EQ(counter.fired, 1);
    EXPECT_TRUE(application->GetVisibility());
    EXPECT_TRUE(Logged("0 application - [Parvel][Application][1000] Window visibility status changed: 1"))
        << testing::PrintToString(log.lines);
}

}  // namespace
}  // namespace shellapp
