#pragma once
// The setter of the module's read-only attributes: assigning one raises "This variable is immutable".

#include "tarnwell/swig/Runtime.h"

namespace Parvel::IO::script {

inline int RaiseImmutable(lua_State* L) { return SWIG_Lua_set_immutable(L); }

}  // namespace Parvel::IO::script
