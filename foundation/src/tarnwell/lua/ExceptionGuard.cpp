#include "tarnwell/lua/ExceptionGuard.h"

#include <cxxabi.h>

#include <exception>
#include <typeinfo>

// The script runtime (built as C++) raises its errors by throwing a pointer to this record.
struct lua_longjmp;

namespace tarnwell::lua {

void RaiseCurrentException(lua_State* state) {
    const std::type_info* current = abi::__cxa_current_exception_type();
    if (current != nullptr && *current == typeid(lua_longjmp*)) {
        throw;
    }
    try {
        throw;
    } catch (const std::exception& error) {
        lua_pushstring(state, error.what());
    } catch (...) {
        lua_pushliteral(state, "unknown native exception");
    }
    lua_error(state);
    std::terminate();  // lua_error never returns; this tells the compiler so

}

}  // namespace tarnwell::lua
