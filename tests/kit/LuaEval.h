#pragma once
// Runs a Lua text in a state and reads its first result (or its error) back as text, leaving the stack as it
// found it; and makes the fresh states that script modules are tested in.

#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <initializer_list>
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

// A script module that `require` opens under its name.
struct PreloadedModule {
    const char* name;
    lua_CFunction open;
};

// Makes each module available to `require` (package.preload[name] = open).
inline void Preload(lua_State* state, std::initializer_list<PreloadedModule> modules) {
    lua_getglobal(state, "package");
    lua_getfield(state, -1, "preload");
    for (const PreloadedModule& module : modules) {
        lua_pushcfunction(state, module.open);
        lua_setfield(state, -2, module.name);
    }
    lua_pop(state, 2);
}

// A fresh state as a page's begins: the standard libraries, the engine's module opened through `engine` (it
// declares the classes the services' modules build on; this kit does not link the engine), and the modules
// ready for `require`.
inline tarnwell::LuaStatePtr NewModuleState(lua_CFunction engine, std::initializer_list<PreloadedModule> modules) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    luaL_openlibs(state.get());
    engine(state.get());
    lua_settop(state.get(), 0);
    Preload(state.get(), modules);
    return state;
}

}  // namespace testkit
