#pragma once
// The module's 212 integer constants (Constants.cpp), ended by a row of kind 0.

#include "tarnwell/swig/Runtime.h"

namespace ondrel::script {

extern const swig_lua_const_info kConstants[];

}  // namespace ondrel::script
