/*
 * Builds the Lua state the widget tests run in and takes it down again: the constructor preloads
 * both modules, puts the shell in front and caches the expect checks, and Run and Collect then
 * work on that one state.
 */
#include "LunetScriptState.h"

#include "LunetScriptModule.h"
#include "kit/LuaEval.h"
#include "swig/MachineStatusModule.h"

#include "Parvel/Application.h"
#include "ondrel/ScriptModule.h"
#include "platform/ShellLibrary.h"

#include <filesystem>

namespace lunetscript {

LunetScriptState::LunetScriptState()
    : state_(testkit::NewModuleState(luaopen_ondrel, {{"machine_status_svc", luaopen_machine_status_svc},
                                                      {"Lunet_svc", luaopen_Lunet_svc}})) {
    platform::shell_library_simulation::SetForegroundAnswer(1);
    const std::filesystem::path expect =
        std::filesystem::path(PARVEL_TEST_DATA).parent_path().parent_path() / "scriptmodule" / "cases" / "expect.lua";
    EXPECT_EQ(Run("package.loaded.expect = dofile([[" + expect.string() + "]])"), "");
}

LunetScriptState::~LunetScriptState() {
    // The state goes first, so that finalisers of objects the scripts still hold run while the
    // application exists.
    state_.reset();
    Parvel::Application::DestroyInstance();
    platform::shell_library_simulation::SetForegroundAnswer(0);
    ui_.Settle();
}

std::string LunetScriptState::Run(const std::string& script) { return testkit::RunError(L(), script); }

void LunetScriptState::Collect() {
    lua_gc(L(), LUA_GCCOLLECT, 0);
    lua_gc(L(), LUA_GCCOLLECT, 0);
}

}  // namespace lunetscript
