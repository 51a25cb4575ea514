#include "tarnwell/lua/ExceptionGuard.h"

#include "tarnwell/lua/ScriptError.h"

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
        RaiseError(state, "%s", error.what());
    } catch (...) {
        RaiseError(state, "unknown native exception");
    }

}

}  // namespace tarnwell::lua
