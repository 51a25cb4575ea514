#pragma once
// Runs a Lua text in a state and reads its first result (or its error) back as text, leaving the stack as it
// found it.

#include <lua.hpp>

#include <string>

namespace testkit {

// The text's first result as text ("nil", or "<not text>" for a value that isn't one), or
// "error: <message>" when it fails to compile or run.
inline std::string Eval(lua_State* state, const std::string& script) {
    const int top = lua_gettop(state);
    std::string result;
    if (luaL_loadbuffer(state, script.data(), script.size(), "test") != 0 || lua_pcall(state, 0, 1, 0) != 0) {
        result = std::string("error: ") + lua_tostring(state, -1);
    } else {
        const char* text = lua_tostring(state, -1);
        result = text != nullptr ? text : (lua_isnil(state, -1) ? "nil" : "<not text>");
    }
    lua_settop(state, top);
    return result;
}

// "" when the text compiles and runs, else its error message ("<type>" for an error value that isn't text).
inline std::string RunError(lua_State* state, const std::string& script) {
    const int top = lua_gettop(state);
    std::string result;
    if (luaL_loadbuffer(state, script.data(), script.size(), "case") != 0 || lua_pcall(state, 0, 0, 0) != 0) {
        const char* message = lua_tostring(state, -1);
        result = message != nullptr ? message : "<" + std::string(luaL_typename(state, -1)) + ">";
    }
    lua_settop(state, top);
    return result;
}

}  // namespace testkit
