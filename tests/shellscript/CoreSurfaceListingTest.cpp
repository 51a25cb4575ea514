// The core module's script surface against the listing kept in data/core_surface.txt: the classes it brings
// (with their members), each of its types with the class that type carries in a state that also has the
// engine's module (its own, the engine's, or none), and the functions and constants it adds to the globals. A
// class, member, type, function or constant that appears, disappears or changes shows as a difference.

#include "Parvel/ShellScriptModule.h"

#include "kit/ScriptSurface.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <string>

namespace shellscript {
namespace {

TEST(CoreSurfaceListing, MatchesTheKeptListing) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_ondrel(L);
    const testkit::ScriptSurfaceBase engine = testkit::ScriptSurfaceOf(L);
    luaopen_shell(L);
    testkit::ExpectKeptListing(testkit::ScriptSurfaceListing(L, engine, true),
                               std::string(PARVEL_TEST_DATA) + "/core_surface.txt");
}

}  // namespace
}  // namespace shellscript
