// "launcher_svc"'s script surface against the listing kept in data/surface.txt, and a sweep of every member of
// its classes with awkward arguments (each call returns or raises a text error; the sanitizers watch memory).

#include "LauncherScriptFixture.h"

#include "kit/LuaEval.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace launcherscript {
namespace {

// The globals of a state with the standard libraries and the engine's module: what the listing leaves out.
std::set<std::string> EngineGlobals() {
    return testkit::GlobalNames(testkit::NewModuleState(luaopen_ondrel, {}).get());
}

using SurfaceTest = LauncherScriptFixture;

TEST_F(SurfaceTest, MatchesTheKeptListing) {
    testkit::ExpectModuleListing(L(), "ProgramManager", EngineGlobals(),
                                 std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

// The managers and the controller come from their functions; the list classes from a manager. LaunchAudio waits
// for a window that never comes: on the fake clock, at once.
const char* const kSweepSettings = R"lua(
return {
    makers = {
        ProgramManager = ProgramManager_Instance,
        ProgramFolderManager = ProgramFolderManager_Instance,
        ParvelManager = ParvelManager_Instance,
        OperatorManager = OperatorManager_Instance,
        PhoneManager = PhoneManager_Instance,
        CompositeManager = CompositeManager_Instance,
        PlayerController = PlayerController_Instance,
        ProgramItemCollection = function() return ProgramManager_Instance():GetLaunchItems() end,
        ICollectionProgramItem = function() return ProgramManager_Instance():GetLaunchItems() end,
    },
    other = function(class) return Vector3() end,
    functions = {"ProgramItem_GetActiveIndex", "ProgramItem_SetActiveIndex"},
}
)lua";

TEST_F(SurfaceTest, EveryMemberTakesAwkwardArguments) {
    EXPECT_EQ(testkit::SweepModule(L(), "ProgramManager", kSweepSettings), "");
    ASSERT_EQ(Run("ProgramItem_SetActiveIndex(-1)"), "");
    Collect();
    ui_->Pump();
}

}  // namespace
}  // namespace launcherscript
