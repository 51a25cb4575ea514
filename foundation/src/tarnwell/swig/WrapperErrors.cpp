#include "tarnwell/swig/ScriptVisible.h"
#include "tarnwell/swig/Wrap.h"

#include <exception>

namespace tarnwell::swig {

void RaiseArgumentError(lua_State* L, int argument) {
    const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, argument);
    if (proxy != nullptr && proxy->life != nullptr && !proxy->life->IsAlive()) {
        luaL_error(L, "Invalid argument %d (the object no longer exists)", argument);
    }
    luaL_error(L, "Invalid argument %d", argument);
    std::terminate();  // luaL_error never returns; this tells the compiler so
}

void RaiseNoMatchingOverload(lua_State* L, const char* name) {
    luaL_error(L, "No matching function for overloaded '%s'", name);
    std::terminate();  // luaL_error never returns; this tells the compiler so
}

}  // namespace tarnwell::swig
