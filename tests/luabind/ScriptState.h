#pragma once
// A script state with the base library, made the system's way (with its per-state record), and helpers
// that run script text in it.

#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>

class ScriptState {
public:
    ScriptState() : state_(tarnwell::NewLuaState()) {
        EXPECT_NE(state_, nullptr);
        lua_pushcfunction(get(), luaopen_base);
        lua_call(get(), 0, 0);
        lua_settop(get(), 0);
    }

    lua_State* get() const { return state_.get(); }

    // Runs the text unprotected by any handler; the test fails with the error when it does not run.
    void Run(const std::string& script) const {
        ASSERT_EQ(luaL_loadbuffer(get(), script.data(), script.size(), "test"), 0) << lua_tostring(get(), -1);
        ASSERT_EQ(lua_pcall(get(), 0, 0, 0), 0) << lua_tostring(get(), -1);
    }

    // The global's value as text ("" when it is not text or a number).
    std::string Global(const char* name) const {
        lua_getglobal(get(), name);
        const char* text = lua_tostring(get(), -1);
        const std::string value = text != nullptr ? text : "";
        lua_pop(get(), 1);
        return value;
    }

private:
    tarnwell::LuaStatePtr state_;
};
