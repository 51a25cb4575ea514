// The application and its input objects as page scripts drive them, through the global "_application" of the
// root movie's script state.

#include "ShellScriptFixture.h"

#include "platform/Display.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace shellscript {
namespace {

using ApplicationScriptTest = ShellScriptFixture;

// Reads the extended style from the window itself, so the tests see what the setter did to the
// window rather than what the application reports. The mask holds other style bits too, hence the
// AND.
bool IsTopMost(platform::HWND window) {
    return (platform::GetWindowLongPtr(window, platform::GWL_EXSTYLE) & platform::WS_EX_TOPMOST) != 0;
}

TEST_F(ApplicationScriptTest, TopMostPlacesTheWindowWithoutActivatingIt) {
    // Taken before the script runs, so the later comparison shows that the topmost change left
    // activation alone.
    const platform::HWND foreground = platform::GetForegroundWindow();
    ASSERT_EQ(Run("_application.TopMost = true"), "");
    EXPECT_TRUE(IsTopMost(window.hwnd()));
    EXPECT_TRUE(application->GetTopMost());
    EXPECT_EQ(Eval("tostring(_application.TopMost)"), "true");
    EXPECT_EQ(platform::GetForegroundWindow(), foreground);

    // The method form must act on the same state as the attribute form above.
    ASSERT_EQ(Run("_application:SetTopMost(false)"), "");
    EXPECT_FALSE(IsTopMost(window.hwnd()));
    EXPECT_EQ(Eval("tostring(_application:GetTopMost())"), "false");
}

TEST_F(ApplicationScriptTest, VisibilityShowsTheWindowInFrontOrMinimisesIt) {
    ASSERT_EQ(Run("_application.Visibility = true"), "");
    EXPECT_TRUE(platform::IsWindowVisible(window.hwnd()));
    EXPECT_EQ(platform::GetForegroundWindow(), window.hwnd());
    ASSERT_EQ(Run("_application:SetVisibility(false)"), "");
    EXPECT_NE(platform::GetForegroundWindow(), window.hwnd());
}

TEST_F(ApplicationScriptTest, ReadOnlyAttributesRefuseAssignment) {
    // The assigned 1 would be the wrong type for an object attribute such as Store, yet the
    // expected message is about immutability: the refusal does not depend on the value.
    for (const char* name : {"DialogManager", "Glidex", "Navigation", "Navigator", "Store", "BroadcastMessage",
                             "BroadcastMessageLength"}) {
        EXPECT_TRUE(FailsWith(std::string("_application.") + name + " = 1",
                              std::string("Attempt to set immutable variable: ") + name));
    }
}

TEST_F(ApplicationScriptTest, ObjectArgumentsMustBeObjectsOfTheirClass) {
    // Called with a dot, the value in brackets takes the place of the object and is argument 1.
    // Called with a colon, _application is argument 1 and the softkey becomes argument 2.
    EXPECT_TRUE(FailsWith("_application.GetTopMost(nil)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("_application.GetTopMost(Softkey())", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("_application:SetLeftSoftkey(_application)", "Invalid argument 2"));
    EXPECT_TRUE(FailsWith("_application:SetLeftSoftkey(nil)", "Invalid argument 2"));
}

TEST_F(ApplicationScriptTest, ProcessKeyReachesTheMovieWithTheEngineKeyCodesWhileInputIsAllowed) {
    // The listener looks up the global heard when it runs, so later chunks can empty it with a new
    // table and need not connect again.
    ASSERT_EQ(Run("heard = {} Keyboard.onKeyDown:connect(function(key) heard[#heard + 1] = key.Code end)"), "");
    // Four codes are translated, for example 91 to 224, while 65 arrives unchanged.
    const struct {
        int code;
        const char* heard;
    } keys[] = {{91, "224"}, {92, "225"}, {114, "226"}, {115, "227"}, {65, "65"}};
    for (const auto& key : keys) {
        ASSERT_EQ(Run("heard = {} _application:ProcessKey(1, " + std::to_string(key.code) + ", false, false)"), "");
        // Joining the whole list also catches a double delivery, which would read "224,224".
        EXPECT_EQ(Eval("table.concat(heard, ',')"), key.heard) << key.code;
    }
    // Code 91 was heard as 224 above, so the empty list here comes from the input flag and not
    // from an unknown key.
    ASSERT_EQ(Run("heard = {} _application:AllowInputProcessing(false) _application:ProcessKey(1, 91, true, false)"),
              "");
    EXPECT_EQ(Eval("#heard"), "0");
    EXPECT_FALSE(application->IsInputProcessingAllowed());
}

TEST_F(ApplicationScriptTest, TheInputPanelIsNeverShown) {
    ASSERT_EQ(Run("_application:ShowInputPanel(InputPanel_Keyboard) _application:HideInputPanel()"), "");
    int lines = 0;
    for (const std::string& line : log.lines) {
        if (line.find("SIP") != std::string::npos) {
            ++lines;
            EXPECT_EQ(line, "1 Application - SIP is currently disabled in Parvel, so not displaying it.");
        }
    }
    // The count is needed because the loop would also pass with no matching line. One line for the
    // pair of calls means that hiding logs nothing containing "SIP".
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(platform::IsWindowVisible(window.hwnd()));
}

TEST_F(ApplicationScriptTest, ServicesAndBroadcastTextAreTheApplications) {
    // Two handles to one object can be different Lua values, so swig_equals compares the objects
    // behind them. A failed assert comes back as text from Run.
    EXPECT_EQ(Run("assert(swig_equals(Application_Instance(), _application))"), "");
    EXPECT_EQ(Eval("swig_type(_application.Glidex)"), "Parvel::Services::Glidex::Glidex *");
    EXPECT_EQ(Eval("swig_type(_application:GetNavigator())"), "Parvel::Services::Navigator::Navigator *");
    EXPECT_EQ(Eval("swig_type(_application.Navigation)"), "Parvel::Navigation *");
    EXPECT_EQ(Eval("_application.BroadcastMessage"), "");
    EXPECT_EQ(Eval("_application:GetBroadcastMessageLength()"), "0");
}

// The store and log channel handles are counted: a script's handle holds one reference until it is collected.
TEST_F(ApplicationScriptTest, CountedHandlesHoldAReferenceWhileTheyLive) {
    Parvel::Services::Store& store = *application->GetStore();
    // The checks are relative to this count, so references held elsewhere do not matter.
    const int before = store.GetReferenceCount();
    ASSERT_EQ(Run("kept = _application.Store"), "");
    EXPECT_EQ(store.GetReferenceCount(), before + 1);
    EXPECT_EQ(Eval("swig_type(kept)"), "Parvel::Services::Store *");
    // Clearing the global only makes the handle unreachable; its reference is given back when the
    // collector finalises it, so collection is forced before the count is read.
    ASSERT_EQ(Run("kept = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(store.GetReferenceCount(), before);

    EXPECT_EQ(Eval("swig_type(_application:GetScopedLog('Weather'))"), "Parvel::Log::IScopedLog *");
    EXPECT_EQ(Run("collectgarbage() collectgarbage()"), "");
}

TEST_F(ApplicationScriptTest, OrientationIsPortraitUnlessLandscapeIsEnabled) {
    // The simulated display is reached through free functions, not the fixture, so the test resets
    // it here and again at its end.
    platform::display_simulation::Reset();
    platform::display_simulation::SetRotation(platform::DMDO_90);
    // The display is already rotated, but without the store value the answer stays 0.
    EXPECT_EQ(Eval("_application.Orientation"), "0");
    application->GetStore()->SetStringValue(Parvel::Services::Lifetime_Permanent, Bstrlib::BString(u"EnableLandscape"),
                                            Bstrlib::BString(u"true"));
    EXPECT_EQ(Eval("_application:GetOrientation()"), "1");
    // The setter works in the other direction and turns the display itself, from DMDO_90 back to
    // DMDO_0.
    ASSERT_EQ(Run("_application.Orientation = ScreenOrientation_Portrait"), "");
    EXPECT_EQ(platform::display_simulation::Rotation(), platform::DMDO_0);
    platform::display_simulation::Reset();
}

TEST_F(ApplicationScriptTest, EventsOfTheApplicationReachScriptListeners) {
    // Each listener records its event's name followed by the number of arguments it got, so
    // "OnOrientationChanged0" means a call without arguments.
    ASSERT_EQ(
        Run("fired = {}"
            "for _, name in ipairs({'OnVisibilityChanged', 'OnBroadcastMessageChanged', 'OnOrientationChanged'}) do"
            "  _application[name]:connect(function(...) fired[#fired + 1] = name .. select('#', ...) end)"
            " end"),
        "");
    // The events are raised directly, without changing any state, so the test covers just the path
    // from event to script. The list follows this order of calls.
    application->OnVisibilityChanged.Invoke();
    application->OnBroadcastMessageChanged.Invoke();
    application->OnOrientationChanged.Invoke();
    EXPECT_EQ(Eval("table.concat(fired, ',')"),
              "OnVisibilityChanged0,OnBroadcastMessageChanged0,OnOrientationChanged0");
}

}  // namespace
}  // namespace shellscript
