#pragma once
// Every native function that scripts call runs inside this guard: a C++ exception thrown by native
// code becomes a script error (its what() text is the error value), so it can never escape into the
// script runtime as an unknown failure. The runtime's own error unwinding passes through untouched.

#include <lua.hpp>

namespace tarnwell::lua {

// Called from inside a catch handler: rethrows the current exception when it is the script
// runtime's own error; otherwise raises a script error with the exception's message.
[[noreturn]] void RaiseCurrentException(lua_State* state);

// The guarded form of a native function, for registration with the script runtime.
template <lua_CFunction Function>
int Guarded(lua_State* state) {
    try {
        return Function(state);
    } catch (...) {
        RaiseCurrentException(state);
    }
}

}  // namespace tarnwell::lua
