// Soft keys, the swipe recogniser, the wheel and slide driver and its wheel events as page scripts use them.

#include "ShellScriptFixture.h"

#include "platform/Messages.h"

namespace shellscript {
namespace {

using InputScriptTest = ShellScriptFixture;

TEST_F(InputScriptTest, SoftkeysAreMadeWithNoneTwoOrThreeArguments) {
    EXPECT_EQ(Eval("Softkey().text"), "");
    EXPECT_EQ(Eval("Softkey().context"), "nil");
    EXPECT_EQ(Eval("Softkey('Back', print).text"), "Back");
    EXPECT_EQ(Eval("Softkey('Back', print).context"), "nil");
    EXPECT_EQ(Eval("Softkey('Back', print, 'page'):GetContext()"), "page");
    // One and four arguments fit no constructor. The error comes from choosing the overload, so it
    // does not depend on the types of the arguments.
    for (const char* call : {"Softkey('Back')", "Softkey('Back', print, 1, 2)"}) {
        EXPECT_TRUE(FailsWith(call, "No matching function for overloaded 'new_Softkey'")) << call;
    }
}

TEST_F(InputScriptTest, SoftkeyFieldsReadBackWhatWasSet) {
    // The fields and the accessor methods work on the same values: 'Menu' is set through the
    // field, read with GetText and written back by SetText as "Menu!". The context takes a Lua
    // table as it is, and nil clears it.
    ASSERT_EQ(Run("key = Softkey() key.text = 'Menu' key:SetContext({7}) key:SetText(key:GetText() .. '!')"), "");
    EXPECT_EQ(Eval("key.text"), "Menu!");
    EXPECT_EQ(Eval("key.context[1]"), "7");
    ASSERT_EQ(Run("key.context = nil"), "");
    EXPECT_EQ(Eval("key.context"), "nil");
}

// Each read of `connect` makes a new handle holding a further reference to the function; handles are released
// when collected.
TEST_F(InputScriptTest, TheCallbackReadsAsANewHandleEachTime) {
    ASSERT_EQ(Run("key = Softkey('Back', function() end) a, b = key.connect, key:GetCallbackFunction()"), "");
    EXPECT_EQ(Eval("swig_type(a)"), "LuaFunction *");
    // rawequal compares the two Lua objects and swig_equals the native pointers inside them. Both
    // are false, so the reads share neither the handle nor the native function object.
    EXPECT_EQ(Eval("tostring(rawequal(a, b) or swig_equals(a, b))"), "false");
    // A handle that was read can be assigned back as the callback. Dropping it and 50 further ones
    // then lets the collector run their releases, which must raise nothing.
    EXPECT_EQ(Run("key.connect = a a, b = nil, nil for i = 1, 50 do local _ = key.connect end collectgarbage()"), "");
}

TEST_F(InputScriptTest, APressedSoftkeyRunsItsFunctionWithItsContext) {
    ASSERT_EQ(Run("_application:SetLeftSoftkey(Softkey('Back', function(context) pressed = context end, 'home'))"), "");
    // The command is what a press of the left key amounts to; the soft key's context arrives as
    // the function's only argument.
    application->OnSoftkeyCommand(Parvel::Application::kLeftSoftkey);
    EXPECT_EQ(Eval("pressed"), "home");
}

TEST_F(InputScriptTest, LockedSoftkeysComeBackAtUnlock) {
    // The left key goes through these steps: "before" is shown, the first lock shows "first", and
    // the second lock shows "second". Setting "meanwhile" under the lock leaves "second" in place
    // and only takes effect at the unlock. Pressing the key shows which one is active, as its
    // function stores its name in `pressed`.
    ASSERT_EQ(Run("function key(name) return Softkey(name, function() pressed = name end) end "
                  "_application:SetLeftSoftkey(key('before')) "
                  "_application:LockSoftkeyState(key('first'), key('right')) "
                  "_application:LockSoftkeyState(key('second'), key('right')) "
                  "_application:SetLeftSoftkey(key('meanwhile'))"),
              "");
    application->OnSoftkeyCommand(Parvel::Application::kLeftSoftkey);
    EXPECT_EQ(Eval("pressed"), "second");
    ASSERT_EQ(Run("_application:UnlockSoftkeyState()"), "");
    application->OnSoftkeyCommand(Parvel::Application::kLeftSoftkey);
    EXPECT_EQ(Eval("pressed"), "meanwhile");
    // The second lock undid the first before saving: nothing older is left to restore.
    ASSERT_EQ(Run("_application:RestoreSoftkeySate()"), "");
    application->OnSoftkeyCommand(Parvel::Application::kLeftSoftkey);
    EXPECT_EQ(Eval("pressed"), "meanwhile");
}

TEST_F(InputScriptTest, GlidexFlagsAndSwipesReachScripts) {
    ASSERT_EQ(Run("glidex = _application.Glidex glidex.VerticalEnabled = false"), "");
    EXPECT_FALSE(application->GetGlidex().GetVerticalEnabled());
    EXPECT_EQ(Eval("tostring(glidex:GetHorizontalEnabled())"), "true");
    ASSERT_EQ(Run("glidex:SetVerticalEnabled(true) ups = 0 glidex.OnUp:connect(function() ups = ups + 1 end)"), "");
    // The pointer goes down at y 200 and up at y 100 with x unchanged. As y grows downwards, this
    // is a swipe up, and the listener must run exactly once.
    application->GetGlidex().ProcessMouseMessage(platform::WM_LBUTTONDOWN, 100, 200);
    application->GetGlidex().ProcessMouseMessage(platform::WM_LBUTTONUP, 100, 100);
    EXPECT_EQ(Eval("ups"), "1");
    ASSERT_EQ(Run("glidex:DisableAll()"), "");
    EXPECT_FALSE(application->GetGlidex().GetVerticalEnabled());
    EXPECT_FALSE(application->GetGlidex().GetHorizontalEnabled());
}

TEST_F(InputScriptTest, NavigatorModesReachTheNavigator) {
    // Both refused modes leave the script running: SetMode raises no error, and the refusal shows
    // only in the log. Modes are combined by adding their constants.
    ASSERT_EQ(Run("_application.Navigator:SetMode(0)"), "");
    EXPECT_TRUE(Logged("3 navigator - Cannot disable Navigator this way for now."));
    ASSERT_EQ(Run("_application.Navigator:SetMode(NavigatorMode_VerticalSwipe + NavigatorMode_Wheel)"), "");
    EXPECT_TRUE(Logged("3 navigator - Cannot enable slide and wheel at the same time."));
}

// Wheel messages reach script listeners as WheelEvent objects: clockwise at speed 5 from position 3 to 7 after a
// total movement of 300.
TEST_F(InputScriptTest, WheelEventsCarryTheirFieldsAndKeepSixteenBitsOfMovement) {
    ASSERT_EQ(Run("seen = {}"
                  "_application.Navigator.OnWheel:connect(function(event)"
                  "  for _, field in ipairs({'direction', 'speed', 'startPosition', 'currentPosition',"
                  "                          'totalMovement'}) do seen[#seen + 1] = event[field] end"
                  "  event.totalMovement = 70000 seen[#seen + 1] = event.totalMovement"
                  "  event.speed = -2 seen[#seen + 1] = event.speed"
                  " end)"),
              "");
    // The second argument packs the movement 300 in its high word, the current position 7 in the
    // next byte and the start position 3 in the lowest. The low byte of 0x0805 is the speed 5.
    application->GetNavigator().OnWMWheel(0x0805, (300 << 16) | (7 << 8) | 3);
    // The last two values are the ones the listener wrote itself: 70000 - 65536 = 4464 remains of
    // the movement, while the speed -2 keeps its sign.
    EXPECT_EQ(Eval("table.concat(seen, ',')"), "0,5,3,7,300,4464,-2");
    EXPECT_EQ(Eval("WheelDirection_CounterClockwise"), "1");
}

}  // namespace
}  // namespace shellscript
