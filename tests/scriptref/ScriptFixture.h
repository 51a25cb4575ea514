#pragma once
// A script state for the tests of this folder: base libraries opened, chunks run with failures
// reported as test failures, and an error handler that records the messages it sees.

#include "tarnwell/lua/LuaState.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace scriptref_test {

class ScriptFixture : public ::testing::Test {
private:
    tarnwell::LuaStatePtr state_{tarnwell::NewLuaState()};

protected:
    ScriptFixture() {
        luaL_openlibs(L);
        Context().SetErrorHandler(&RecordError);
        errors().clear();
    }

    lua_State* const L = state_.get();

    tarnwell::LuaStateContext& Context() { return *lua_getawesomedata(L); }

    void Run(const char* chunk) {
        if (luaL_dostring(L, chunk) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }

    void CloseState() { state_.reset(); }

    static std::vector<std::string>& errors() {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static int RecordError(lua_State* state) {
        const char* message = lua_tostring(state, 1);
        errors().push_back(message != nullptr ? message : "(no message)");
        return 1;
    }
};

}  // namespace scriptref_test
