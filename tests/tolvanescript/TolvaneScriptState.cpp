/*
 * Builds the script state that the tests run in, loads the shared checks into it, runs their
 * chunks and takes it down again.
 */
#include "TolvaneScriptState.h"

#include "TolvaneScriptModule.h"
#include "kit/LuaEval.h"
#include "swig/MachineStatusModule.h"

#include "ondrel/ScriptModule.h"

#include <filesystem>

namespace tolvanescript {

TolvaneScriptState::TolvaneScriptState()
    : state_(testkit::NewModuleState(luaopen_ondrel, {{"machine_status_svc", luaopen_machine_status_svc},
                                                      {"tolvane_svc", luaopen_tolvane_svc}})) {
    const std::filesystem::path expect =
        std::filesystem::path(PARVEL_TEST_DATA).parent_path().parent_path() / "scriptmodule" / "cases" / "expect.lua";
    // Filling `package.loaded` lets a later `require 'expect'` find the table without a search;
    // the long brackets keep backslashes in the path literal.
    EXPECT_EQ(Run("package.loaded.expect = dofile([[" + expect.string() + "]])"), "");
}

TolvaneScriptState::~TolvaneScriptState() {
    // Closing the state runs its remaining finalisers, so settling comes after it.
    state_.reset();
    ui_.Settle();
}

std::string TolvaneScriptState::Run(const std::string& script) {
    return testkit::RunError(L(), script);
}

void TolvaneScriptState::Collect() {
    lua_gc(L(), LUA_GCCOLLECT, 0);
    lua_gc(L(), LUA_GCCOLLECT, 0);
}

}  // namespace tolvanescript
