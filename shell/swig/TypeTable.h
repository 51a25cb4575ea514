#pragma once
// The core module's type table (TypeTable.cpp).

#include "tarnwell/swig/Runtime.h"

namespace Parvel::script {

// The module record over the 75 types; the same record for every state of the process.
swig_module_info* TypeTable();

}  // namespace Parvel::script
