#pragma once
// The fixture of a service module's script tests: a temporary registry, the test's thread as the UI thread, and a
// fresh script state with the engine's module opened and the named modules preloaded. The state closes before
// the UI thread settles, so what its objects posted runs (or is dropped) before the test ends.

#include "kit/LuaEval.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"

#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace testkit {

class ModuleScriptTest : public ::testing::Test {
protected:
    explicit ModuleScriptTest(std::initializer_list<PreloadedModule> modules)
        : state_(NewModuleState(luaopen_ondrel, modules)) {}
    ~ModuleScriptTest() override {
        state_.reset();
        ui_.Settle();
    }

    lua_State* L() const { return state_.get(); }
    // Runs a chunk; its error text, empty when it ran.
    std::string Run(const std::string& script) { return RunError(L(), script); }

    TempRegistry registry_;
    uithread::UiThread ui_;
    tarnwell::LuaStatePtr state_;
};

}  // namespace testkit
