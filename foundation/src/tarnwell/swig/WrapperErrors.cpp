/*
 * Raises the Lua errors for wrapped calls whose arguments do not fit.
 */
#include "tarnwell/swig/Wrap.h"

#include "tarnwell/lua/ScriptError.h"
#include "tarnwell/swig/ScriptVisible.h"

namespace tarnwell::swig {

void RaiseArgumentError(lua_State* L, int argument) {
    const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, argument);
    // A dead life token makes conversion fail even when the type matches, so this case gets its
    // own text.
    if (proxy != nullptr && proxy->life != nullptr && !proxy->life->IsAlive()) {
        lua::RaiseError(L, "Invalid argument %d (the object no longer exists)", argument);
    }
    lua::RaiseError(L, "Invalid argument %d", argument);
}

void RaiseNoMatchingOverload(lua_State* L, const char* name) {
    lua::RaiseError(L, "No matching function for overloaded '%s'", name);
}

}  // namespace tarnwell::swig
