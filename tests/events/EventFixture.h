#pragma once
// A script state for the event tests. Scripts and native listeners write what happened into one
// journal (the script function note(text)); an event is bound into the globals as a table with
// connect(f[, context]), disconnect(f[, context]) and, for argument-less events, fire().

#include "tarnwell/event.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <initializer_list>
#include <string>
#include <vector>

namespace events_test {

class EventFixture : public ::testing::Test {
public:
    // What listeners noted, in order.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> entries;
        return entries;
    }
    // What the state's error handler received.
    static std::vector<std::string>& errors() {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    tarnwell::LuaStatePtr state_{tarnwell::NewLuaState()};

protected:
    EventFixture() {
        luaL_openlibs(L);
        Context().SetErrorHandler(&RecordError);
        Context().SetPostCallHook(&CountHook, &hookCalls);
        journal().clear();
        errors().clear();
        lua_register(L, "note", &Note);
    }

    lua_State* const L = state_.get();
    int hookCalls = 0;

    tarnwell::LuaStateContext& Context() { return *lua_getawesomedata(L); }

    void Run(const std::string& chunk) {
        if (luaL_dostring(L, chunk.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }

    // A handle on the value of a script expression.
    tarnwell::LuaObjectRef Eval(const std::string& expression) {
        const std::string chunk = "return " + expression;
        if (luaL_dostring(L, chunk.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
            return tarnwell::LuaObjectRef();
        }
        tarnwell::LuaObjectRef value(L, -1);
        lua_pop(L, 1);
        return value;
    }

    // globals[name] = {connect = ..., disconnect = ...} acting on `event`.
    void Bind(const char* name, tarnwell::detail::ILuaEvent& event) {
        lua_newtable(L);
        lua_pushlightuserdata(L, &event);
        lua_pushcclosure(L, &Connect, 1);
        lua_setfield(L, -2, "connect");
        lua_pushlightuserdata(L, &event);
        lua_pushcclosure(L, &Disconnect, 1);
        lua_setfield(L, -2, "disconnect");
        lua_setglobal(L, name);
    }
    // As Bind, with fire() running the event's Invoke.
    void Bind(const char* name, tarnwell::event<>& event) {
        Bind(name, static_cast<tarnwell::detail::ILuaEvent&>(event));
        lua_getglobal(L, name);
        lua_pushlightuserdata(L, &event);
        lua_pushcclosure(L, &Fire, 1);
        lua_setfield(L, -2, "fire");
        lua_pop(L, 1);
    }

    // The journal joined with blanks.
    static std::string Journal() {
        std::string joined;
        for (const std::string& entry : journal()) {
            joined += (joined.empty() ? "" : " ") + entry;
        }
        return joined;
    }

private:
    static tarnwell::detail::ILuaEvent& EventOf(lua_State* state) {
        return *static_cast<tarnwell::detail::ILuaEvent*>(lua_touserdata(state, lua_upvalueindex(1)));
    }
    static int Connect(lua_State* state) {
        const tarnwell::LuaObjectRef function(state, 1);
        if (lua_gettop(state) >= 2) {
            EventOf(state).connect(function, tarnwell::LuaObjectRef(state, 2));
        } else {
            EventOf(state).connect(function);
        }
        return 0;
    }
    static int Disconnect(lua_State* state) {
        const tarnwell::LuaObjectRef function(state, 1);
        if (lua_gettop(state) >= 2) {
            EventOf(state).disconnect(function, tarnwell::LuaObjectRef(state, 2));
        } else {
            EventOf(state).disconnect(function);
        }
        return 0;
    }
    static int Fire(lua_State* state) {
        static_cast<tarnwell::event<>*>(lua_touserdata(state, lua_upvalueindex(1)))->Invoke();
        return 0;
    }
    static int Note(lua_State* state) {
        journal().push_back(luaL_checkstring(state, 1));
        return 0;
    }
    static int RecordError(lua_State* state) {
        const char* message = lua_tostring(state, 1);
        errors().push_back(message != nullptr ? message : "(no message)");
        return 1;
    }
    static void CountHook(void* calls) { ++*static_cast<int*>(calls); }
};

}  // namespace events_test
