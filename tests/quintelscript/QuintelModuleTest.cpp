// "Quintel_manager_svc" as pages use it: contacts, actions, events and the ellipse through the script, the
// kept listing and a sweep of every member.

#include "kit/ModuleScriptTest.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"

#include "QuintelScriptModule.h"

#include "ondrel/ScriptModule.h"
#include "platform/Launch.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Loads the module into a script state and uses it as a page would: building objects, calling
// methods, connecting to an event and passing wrong arguments. Run returns the error text, so an
// empty string means that every assertion in the chunk held. Native code in between changes the
// registry, pumps the UI thread and reads the recorded launches.
class QuintelModuleTest : public testkit::ModuleScriptTest {
protected:
    QuintelModuleTest() : ModuleScriptTest({{"Quintel_manager_svc", luaopen_Quintel_manager_svc}}) {}
};

TEST_F(QuintelModuleTest, ContactsEventsAndTheEllipseFromAScript) {
    platform::RegistrySetString(platform::HKEY_LOCAL_MACHINE, u"\\Software\\Orvo\\Quinset\\Parvel\\4", u"Name",
                                u"Ann");
    platform::launch_simulation::ClearLaunches();
    // quintel and fired are globals because later chunks use them; the ellipse is local to this
    // one. Position 1 reads slot 4, where Ann was written.
    ASSERT_EQ(Run("require 'Quintel_manager_svc'\n"
                  "quintel = OrvoQuintel()\n"
                  "assert(quintel:GetContactName(1) == 'Ann')\n"
                  "assert(quintel:GetCarouselThreshold() == 110 and quintel:GetWheelFilterCount() == 10)\n"
                  "assert(quintel:ToInteger(-2.5) == -2 and quintel:ToInteger(600.99998) == 600)\n"
                  "quintel:NotifyQuinsetService(2, Quinset_MOP_CALL)\n"
                  "fired = {}\n"
                  "quintel.OnTimeDateFmtUpdate:connect(function(value) fired[#fired + 1] = value end)\n"
                  "local ellipse = Ellipse(100, 50)\n"
                  "ellipse:SetCenter(120, 160)\n"
                  "assert(ellipse:GetPosX(180) == 220, ellipse:GetPosX(180))\n"
                  "assert(math.abs(ellipse:GetPosY(90) - 110) < 0.05)\n"),
              "");
    platform::RegistrySetString(platform::HKEY_LOCAL_MACHINE, u"nls\\overrides", u"SSDte", u"d/M");
    platform::WaitForRegistryNotifications();
    // The script's function runs during this pump, so fired is still empty before it.
    ui_.Pump();
    EXPECT_EQ(Run("assert(#fired == 1 and fired[1] == 1, #fired)"), "");
    const auto launches = platform::launch_simulation::Launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].commandLine, u"-open 3 -mop:Call");
    // The dot call passes 42 where the object belongs, which must end in a script error.
    EXPECT_NE(Run("quintel.GetContactName(42, 1)"), "") << "not an OrvoQuintel";
}

TEST_F(QuintelModuleTest, MatchesTheKeptListing) {
    // Taken before the module loads, so that the names it adds can be told from those already
    // there.
    const std::set<std::string> before = testkit::GlobalNames(L());
    ASSERT_EQ(Run("require 'Quintel_manager_svc'"), "");
    testkit::ExpectModuleListing(L(), "OrvoQuintel", before, std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

// Gives the sweep an object of the wrong class for each class: an OrvoQuintel for Ellipse, an
// Ellipse otherwise.
const char* const kSweepSettings = R"lua(
return { other = function(class) return class == "Ellipse" and OrvoQuintel() or Ellipse(1, 1) end }
)lua";

TEST_F(QuintelModuleTest, EveryMemberTakesAwkwardArguments) {
    ASSERT_EQ(Run("require 'Quintel_manager_svc'"), "");
    EXPECT_EQ(testkit::SweepModule(L(), "OrvoQuintel", kSweepSettings), "");
    // A full collection finalizes the objects the sweep dropped while the test is still running.
    lua_gc(L(), LUA_GCCOLLECT, 0);
}

}  // namespace
