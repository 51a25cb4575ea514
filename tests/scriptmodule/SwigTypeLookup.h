#pragma once
// Finding a bound class's type in a state's SWIG module, for the helpers that push objects of it to scripts.

#include "tarnwell/swig/Runtime.h"

namespace scriptmodule {

// The type the state's module knows under the mangled name, or null when it knows none.
inline swig_type_info* TypeNamed(lua_State* L, const char* mangled) {
    swig_module_info* ring = SWIG_Lua_GetModule(L);
    return SWIG_MangledTypeQueryModule(ring, ring, mangled);
}

}  // namespace scriptmodule
