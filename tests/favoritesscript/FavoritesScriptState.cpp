/*
 * Builds the script state the favourites tests run in and takes it down again. SetUp prepares the
 * device root, then the Lua state with the module ready for require, then the shared checks;
 * TearDown goes the opposite way. Run and Collect work on that state in between.
 */
#include "FavoritesScriptState.h"

#include "FavoritesScriptModule.h"
#include "kit/LuaEval.h"

#include "ondrel/ScriptModule.h"

#include <filesystem>

namespace favoritesscript {

const char* const kHotlist =
    "Opera Hotlist version 2.0\n"
    "Options: encoding = utf8, version=3\n"
    "\n"
    "#URL\n\tID=11\n\tNAME=News\n\tURL=http://news.example/\n\n"
    "#FOLDER\n\tID=20\n\tNAME=Work\n\n"
    "#URL\n\tID=12\n\tNAME=Mail\n\tURL=http://mail.example/\n\n"
    "-\n\n"
    "#URL\n\tID=13\n\tNAME=Maps\n\tURL=http://maps.example/\n\n";

void FavoritesScriptState::SetUp() {
    TempDeviceRoot::SetUp();
    state_ = testkit::NewModuleState(luaopen_ondrel, {{"favorites_svc", luaopen_favorites_svc}});
    // Two steps up from the test data folder, then down into the neighbouring scriptmodule tests.
    const std::filesystem::path expect =
        std::filesystem::path(PARVEL_TEST_DATA).parent_path().parent_path() / "scriptmodule" / "cases" / "expect.lua";
    // Long brackets keep backslashes in the path from being read as escapes. The entry in
    // package.loaded is what require 'expect' returns.
    EXPECT_EQ(Run("package.loaded.expect = dofile([[" + expect.string() + "]])"), "");
}

// The state closes first, so its finalisers still find the UI thread and the device root.
void FavoritesScriptState::TearDown() {
    state_.reset();
    ui_.Settle();
    TempDeviceRoot::TearDown();
}

std::string FavoritesScriptState::Run(const std::string& script) { return testkit::RunError(L(), script); }

void FavoritesScriptState::Collect() {
    lua_gc(L(), LUA_GCCOLLECT, 0);
    lua_gc(L(), LUA_GCCOLLECT, 0);
}

}  // namespace favoritesscript
