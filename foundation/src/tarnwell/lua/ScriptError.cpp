#include "tarnwell/lua/ScriptError.h"

#include <cstdarg>
#include <exception>

namespace tarnwell::lua {

void RaiseError(lua_State* state, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    lua_pushvfstring(state, format, arguments);
    va_end(arguments);
    lua_error(state);
    std::terminate();  // lua_error never returns; this tells the compiler so
}

}  // namespace tarnwell::lua
