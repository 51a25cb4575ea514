#include "TolvaneScriptState.h"

#include "TolvaneScriptModule.h"
#include "kit/LuaEval.h"
#include "swig/MachineStatusModule.h"

#include "ondrel/ScriptModule.h"

#include <filesystem>

namespace tolvanescript {

TolvaneScriptState::TolvaneScriptState() : state_(tarnwell::NewLuaState()) {
    luaL_openlibs(L());
    luaopen_ondrel(L());
    lua_getglobal(L(), "package");
    lua_getfield(L(), -1, "preload");
    lua_pushcfunction(L(), luaopen_machine_status_svc);
    lua_setfield(L(), -2, "machine_status_svc");
    lua_pushcfunction(L(), luaopen_tolvane_svc);
    lua_setfield(L(), -2, "tolvane_svc");
    lua_pop(L(), 2);
    const std::filesystem::path expect =
        std::filesystem::path(PARVEL_TEST_DATA).parent_path().parent_path() / "scriptmodule" / "cases" / "expect.lua";
    EXPECT_EQ(Run("package.loaded.expect = dofile([[" + expect.string() + "]])"), "");
}

TolvaneScriptState::~TolvaneScriptState() {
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
