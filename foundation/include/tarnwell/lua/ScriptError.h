#pragma once
// Raising script errors whose error value is exactly the formatted message (no position prefix, unlike
// luaL_error), as the system's error texts are specified and compared by scripts.

#include <lua.hpp>

namespace tarnwell::lua {

// Formats with lua_pushfstring's conversions (%s %d %f %p %c %%) and raises the result.
[[noreturn]] void RaiseError(lua_State* state, const char* format, ...);

}  // namespace tarnwell::lua
