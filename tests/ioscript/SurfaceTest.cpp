// "io_svc"'s script surface against the listing kept in data/surface.txt, and a sweep of every member of its
// classes with awkward arguments (each call returns or raises a text error; the sanitizers watch memory).

#include "IoScriptFixture.h"

#include "kit/DebugOutputCapture.h"
#include "kit/LuaEval.h"
#include "kit/ManualThreadLauncher.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"

#include <set>
#include <string>

namespace ioscript {
namespace {

// The globals of a state with the standard libraries and the engine's module: what the listing leaves out.
std::set<std::string> EngineGlobals() {
    return testkit::GlobalNames(testkit::NewModuleState(luaopen_ondrel, {}).get());
}

using SurfaceTest = IoScriptFixture;

TEST_F(SurfaceTest, MatchesTheKeptListing) {
    testkit::ExpectModuleListing(L(), "AsyncImageLoader", EngineGlobals(),
                                 std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

const char* const kSweepSettings = R"lua(
return { makers = { AsyncTask = MusicAsyncImageLoader }, other = function(class) return Vector3() end }
)lua";

TEST_F(SurfaceTest, EveryMemberTakesAwkwardArguments) {
    const testkit::DebugOutputCapture quiet;  // the file operations' own lines
    // The image loader's threads are the host's (a request starts them); task threads run here, on this
    // thread, after the sweep (or when a Cancel joins them), so none outlives the test.
    ASSERT_EQ(Run("AsyncImageLoader():BeginLoadFile('\\\\none.png')"), "");
    testkit::ManualThreadLauncher launcher;
    EXPECT_EQ(testkit::SweepModule(L(), "AsyncImageLoader", kSweepSettings), "");
    while (launcher.RunNext()) ui_.Pump();
    ui_.Pump();
    Collect();
}

}  // namespace
}  // namespace ioscript
