/*
 * Hands a native object to a script as a proxy, or as nil when its type or pointer is null.
 */
#include "tarnwell/ScriptObject.h"

namespace tarnwell {

void SwigScriptObject::Push(lua_State* state) const {
    if (type == nullptr || object == nullptr) {
        lua_pushnil(state);
        return;
    }
    SWIG_Lua_NewPointerObj(state, object, type, owned ? 1 : 0);
}

void SwigScriptObject::SetGlobal(lua_State* state, const char* name) const {
    lua_pushvalue(state, LUA_GLOBALSINDEX);
    lua_pushstring(state, name);
    Push(state);
    // A raw set, so a metatable on the globals table is not consulted.
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

}  // namespace tarnwell
