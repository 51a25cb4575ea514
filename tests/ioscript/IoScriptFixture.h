#pragma once
// A fresh script state with the standard libraries, the engine's module and "io_svc" required, on the test's
// thread as the UI thread, over a fresh device root.

#include "../io/IoFixture.h"

#include "ImageLoader.h"
#include "IoScriptModule.h"

#include "kit/LuaEval.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/ProcessWide.h"
#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <string>

namespace ioscript {

class IoScriptFixture : public iotest::IoTest {
protected:
    void SetUp() override {
        IoTest::SetUp();
        luaL_openlibs(L());
        luaopen_ondrel(L());
        testkit::Preload(L(), {{"io_svc", luaopen_io_svc}});
        ASSERT_EQ(Run("require 'io_svc'"), "");
    }
    void TearDown() override {
        Collect();
        state_.reset();
        // The process's loader ends before this test's UI thread does (a later test makes a new one).
        tarnwell::process_wide::EndAll();
        ui_.Pump();
        IoTest::TearDown();
    }

    lua_State* L() const { return state_.get(); }
    // Runs a chunk; "" on success, else the error value as text.
    std::string Run(const std::string& script) {
        return testkit::RunError(L(), script);
    }
    // The value of an expression as text (tostring), or "error: <message>".
    std::string Eval(const std::string& expression) {
        const std::string chunk = "return tostring(" + expression + ")";
        const int top = lua_gettop(L());
        std::string result;
        if (luaL_loadbuffer(L(), chunk.data(), chunk.size(), "expression") != 0 || lua_pcall(L(), 0, 1, 0) != 0) {
            const char* message = lua_tostring(L(), -1);
            result = "error: " + std::string(message != nullptr ? message : "?");
        } else {
            result = lua_tostring(L(), -1);
        }
        lua_settop(L(), top);
        return result;
    }
    void Collect() {
        lua_gc(L(), LUA_GCCOLLECT, 0);
        lua_gc(L(), LUA_GCCOLLECT, 0);
    }

    tarnwell::LuaStatePtr state_{tarnwell::NewLuaState()};
};

}  // namespace ioscript
