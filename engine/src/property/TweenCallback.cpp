/*
 * Calls a Lua callback with one argument and discards its results, doing nothing if the reference
 * holds no function.
 */
#include "ondrel/Property.h"

#include "tarnwell/lua/LuaStateContext.h"

namespace ondrel::detail {

void CallTweenCallback(const tarnwell::LuaObjectRef& callback, const tarnwell::LuaObjectRef& context) {
    if (callback.GetType() != LUA_TFUNCTION) {
        return;
    }
    tarnwell::LuaStateContext* const state = lua_getawesomedata(callback.GetRecord()->GetState());
    // Two slots: the function and its argument.
    if (state == nullptr || lua_checkstack(state->GetState(), 2) == 0) {
        return;
    }
    state->Push(callback);
    state->Push(context);
    state->Call(1, 0);
}

}  // namespace ondrel::detail
