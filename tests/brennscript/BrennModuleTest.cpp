// "brenn_custmail_svc" as pages use it: the checks and starts through the script, the kept listing and a
// sweep of every member.

#include "kit/ModuleScriptTest.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"

#include "BrennScriptModule.h"

#include "ondrel/ScriptModule.h"
#include "platform/Launch.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Hands the base fixture the module name together with its luaopen function, so that "require" in
// a test script finds the module inside the test program.
class BrennModuleTest : public testkit::ModuleScriptTest {
protected:
    BrennModuleTest() : ModuleScriptTest({{"brenn_custmail_svc", luaopen_brenn_custmail_svc}}) {}
};

// Run gives back the error text and an empty string on success, so a failed Lua assert shows up as
// its message. Writing "registered" also creates the settings key, which makes both Ferrel checks
// true. GoConfigBbc answers true although IsGetBbc is false, since the start does not depend on
// the check.
TEST_F(BrennModuleTest, ChecksAndStartsFromAScript) {
    platform::RegistrySetDWORD(platform::HKEY_CURRENT_USER, u"Software\\Brenn\\Ferrel Mail Settings", u"registered", 1);
    platform::launch_simulation::ClearLaunches();
    EXPECT_EQ(Run("require 'brenn_custmail_svc'\n"
                  "local mail = TCustMail()\n"
                  "assert(mail:IsGetFerrel() == true and mail:IsConfigFerrel() == true)\n"
                  "assert(mail:IsGetBbc() == false and mail:IsConfigBbc() == false)\n"
                  "assert(mail:GoConfigBbc() == true)\n"),
              "");
    const auto launches = platform::launch_simulation::Launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].image, u"\\Program Files\\BlackBerry\\BBSettings.exe");
    // Calling the method with a dot passes 42 as self; it must end in a Lua error rather than be
    // taken for an object.
    EXPECT_NE(Run("require 'brenn_custmail_svc' TCustMail.IsGetFerrel(42)"), "") << "not a TCustMail";
}

TEST_F(BrennModuleTest, MatchesTheKeptListing) {
    // The global names are collected before the module is loaded, since afterwards its own
    // additions could not be told from what the state already had.
    const std::set<std::string> before = testkit::GlobalNames(L());
    ASSERT_EQ(Run("require 'brenn_custmail_svc'"), "");
    testkit::ExpectModuleListing(L(), "TCustMail", before, std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

// A Lua chunk that returns the sweep's settings; its "other" function builds a new TCustMail for
// whatever class it is given.
const char* const kSweepSettings = R"lua(
return { other = function(class) return TCustMail() end }
)lua";

TEST_F(BrennModuleTest, EveryMemberTakesAwkwardArguments) {
    ASSERT_EQ(Run("require 'brenn_custmail_svc'"), "");
    EXPECT_EQ(testkit::SweepModule(L(), "TCustMail", kSweepSettings), "");
    // A full collection runs the finalizers of objects the sweep left behind while the state is
    // still open, so trouble in them shows up in this test.
    lua_gc(L(), LUA_GCCOLLECT, 0);
}

}  // namespace
