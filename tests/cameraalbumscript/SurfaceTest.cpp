// The module's script surface against the listing kept in data/surface.txt, and a sweep of every member of its
// class, and its constructor, with awkward arguments in the root movie's state of a launched application (each
// call returns or raises a text error; the sanitizers watch memory).

#include "shellscript/ShellScriptFixture.h"

#include "CameraAlbumScriptModule.h"

#include "Parvel/ShellScriptModule.h"
#include "kit/DebugOutputCapture.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"
#include "ondrel/ScriptModule.h"
#include "platform/Launch.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace cameraalbumscript {
namespace {

TEST(CameraAlbumSurface, MatchesTheKeptListing) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_ondrel(L);
    const std::set<std::string> engineGlobals = testkit::GlobalNames(L);
    luaopen_camera_album_svc(L);
    testkit::ExpectModuleListing(L, "OrvoCameraAlbum", engineGlobals, std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

const char* const kSettings = R"lua(
return {
    other = function(class) return Vector3() end,
    functions = {"OrvoCameraAlbum"},
}
)lua";

class CameraAlbumSweep : public shellscript::ShellScriptFixture {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "album-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) runtime_ = pattern;
        ::setenv("PARVEL_RUNTIME_DIR", (runtime_ / "run").c_str(), 1);
        Parvel::RegisterServiceScriptModule("camera_album_svc", &luaopen_camera_album_svc);
        ShellScriptFixture::SetUp();
    }
    void TearDown() override {
        platform::WaitForRegistryNotifications();
        ShellScriptFixture::TearDown();
        Parvel::RegisterServiceScriptModule("camera_album_svc", nullptr);
        platform::launch_simulation::ClearLaunches();
        ::unsetenv("PARVEL_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }

private:
    std::filesystem::path runtime_;
};

TEST_F(CameraAlbumSweep, EveryMemberTakesAwkwardArguments) {
    const testkit::DebugOutputCapture quiet;  // the album log's lines, thousands of them
    ASSERT_EQ(Run("require 'camera_album_svc'"), "");
    EXPECT_EQ(testkit::SweepWithSettings(state, kSettings,
                                         [](const std::string& name) { return name == "OrvoCameraAlbum"; }),
              "");
    ASSERT_EQ(Run("collectgarbage() collectgarbage()"), "");
}

}  // namespace
}  // namespace cameraalbumscript
