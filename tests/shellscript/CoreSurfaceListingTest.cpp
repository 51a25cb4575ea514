// The core module's script surface against the listing kept in data/core_surface.txt: the classes it declares
// (with their members), its types that carry another module's class (the engine's) or none, and the functions
// and constants it adds to the globals of a state that has the engine's module. A class, member, type,
// function or constant that appears, disappears or changes shows as a difference.

#include "Parvel/ShellScriptModule.h"

#include "kit/ScriptSurface.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace shellscript {
namespace {

TEST(CoreSurfaceListing, MatchesTheKeptListing) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_ondrel(L);
    const std::set<std::string> engineGlobals = testkit::GlobalNames(L);
    luaopen_shell(L);
    testkit::ExpectModuleListing(L, "Application", engineGlobals, std::string(PARVEL_TEST_DATA) + "/core_surface.txt");
}

}  // namespace
}  // namespace shellscript
