/*
 * Sets a script global inside lua_cpcall, which passes a single pointer, so name and value travel
 * together in GlobalToSet. A nonzero status goes to LuaError.
 */
#include "ProtectedGlobal.h"

#include "ondrel/LuaBind.h"

#include <lua.hpp>

namespace ondrel::script {

namespace {

struct GlobalToSet {
    const char* name;
    const tarnwell::SwigScriptObject* value;
};

int SetGlobal(lua_State* state) {
    const auto* global = static_cast<const GlobalToSet*>(lua_touserdata(state, 1));
    lua_pop(state, 1);
    global->value->SetGlobal(state, global->name);
    return 0;
}

}  // namespace

void SetGlobalProtected(lua_State* state, const char* name, const tarnwell::SwigScriptObject& value) {
    // Holds only pointers, which is enough because lua_cpcall returns before they go out of scope.
    GlobalToSet global{name, &value};
    if (lua_cpcall(state, SetGlobal, &global) != 0) {
        LuaError(state);
    }
}

}  // namespace ondrel::script
