#pragma once
// The module's functions (globals of their own, outside any class), ended by a null name.

#include "tarnwell/swig/Runtime.h"

namespace ondrel::script {

extern const swig_lua_method kFunctions[];

}  // namespace ondrel::script
