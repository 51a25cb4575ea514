#pragma once
// The module's type table (TypeTable.cpp).

#include "tarnwell/swig/Runtime.h"

namespace ondrel::script {

// The module record over the 118 types; the same record for every state of the process.
swig_module_info* TypeTable();

}  // namespace ondrel::script
