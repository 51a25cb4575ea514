#pragma once
// The module's 86 integer constants (Constants.cpp), ended by a row of kind 0.

#include "tarnwell/swig/Runtime.h"

namespace Parvel::script {

extern const swig_lua_const_info kConstants[];

}  // namespace Parvel::script
