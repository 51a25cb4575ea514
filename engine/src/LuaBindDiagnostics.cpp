// The diagnostic functions of every clip state: trace, debugbreak and quit.

#include "ondrel/Debug.h"
#include "ondrel/LuaBind.h"
#include "tarnwell/lua/Convert.h"
#include "tarnwell/lua/ExceptionGuard.h"

#include <cstdlib>
#include <string>

namespace ondrel {

namespace {

// Looks only at the last argument. Lua counts numbers as strings here, while other values are
// ignored silently. The text goes out through RawTrace, so a percent sign in it is not taken as a
// format.
int TraceTop(lua_State* state) {
    if (lua_gettop(state) > 0 && lua_isstring(state, -1) != 0) {
        const std::u16string text = tarnwell::lua::ToText(state, -1);
        Debug::RawTrace(text.c_str());
    }
    return 0;
}

// Only reports an assertion; the script then carries on.
int ReportBreak(lua_State* /*state*/) {
    Debug::AssertFailure(u"0 && L\"Breaking on demand!\"", u"LuaBind", 93);
    return 0;
}

void SetGlobal(lua_State* state, const char* name, lua_CFunction function) {
    lua_pushcfunction(state, function);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

}  // namespace

int LuaTrace(lua_State* state) { return tarnwell::lua::Guarded<TraceTop>(state); }

int LuaDebugBreak(lua_State* state) { return tarnwell::lua::Guarded<ReportBreak>(state); }

// Ends the process at once, without running static destructors or atexit handlers.
int LuaQuit(lua_State* /*state*/) { std::_Exit(1337); }

void LuaOpenDiagnostics(lua_State* state) {
    SetGlobal(state, "trace", LuaTrace);
    SetGlobal(state, "debugbreak", LuaDebugBreak);
    SetGlobal(state, "quit", LuaQuit);
}

}  // namespace ondrel
