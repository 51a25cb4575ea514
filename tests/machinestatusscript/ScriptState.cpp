/*
 * Sets up a Lua state with the engine's module open and the two service modules ready to be
 * required, runs chunks in it and closes it in step with the UI thread. Run reports errors as
 * text, so a test can compare the result with an empty string, and it leaves the stack as it found
 * it.
 */
#include "ScriptState.h"

#include "kit/LuaEval.h"
#include "swig/MachineStatusModule.h"
#include "swig/ShellNotifyIconModule.h"

#include "ondrel/ScriptModule.h"

#include <filesystem>

namespace msscript {

ScriptState::ScriptState()
    : state_(testkit::NewModuleState(luaopen_ondrel, {{"machine_status_svc", luaopen_machine_status_svc},
                                                      {"shellnotifyicon_svc", luaopen_shellnotifyicon_svc}})) {
    // The engine module's case files share their checks; this area has no data folder of its own.
    const std::filesystem::path expect =
        std::filesystem::path(PARVEL_TEST_DATA).parent_path().parent_path() / "scriptmodule" / "cases" / "expect.lua";
    // Storing the result in package.loaded makes require 'expect' find it without a search path.
    // The long brackets keep backslashes in the path from being read as escapes.
    const std::string load = "package.loaded.expect = dofile([[" + expect.string() + "]])";
    EXPECT_EQ(Run(load, "expect"), "");
}

ScriptState::~ScriptState() {
    // The state closes first, so that work its finalisers leave for the UI thread is settled while
    // the fixture still exists.
    state_.reset();
    ui_.Settle();
}

std::string ScriptState::Run(const std::string& script, const std::string& name) {
    const int top = lua_gettop(L());
    std::string result;
    // A failed load and a failed call both leave the error value on top of the stack. If it is
    // neither a string nor a number, lua_tostring gives null and the type name is returned
    // instead, for example "<table>".
    if (luaL_loadbuffer(L(), script.data(), script.size(), name.c_str()) != 0 || lua_pcall(L(), 0, 0, 0) != 0) {
        const char* message = lua_tostring(L(), -1);
        result = message != nullptr ? message : "<" + std::string(luaL_typename(L(), -1)) + ">";
    }
    lua_settop(L(), top);
    return result;
}

void ScriptState::Collect() {
    lua_gc(L(), LUA_GCCOLLECT, 0);
    lua_gc(L(), LUA_GCCOLLECT, 0);
}

}  // namespace msscript
