#pragma once
// The module's type table (TypeTable.cpp).

#include "tarnwell/swig/Runtime.h"

namespace Parvel::Services::Melvane::script {

// The module record; the same record for every state of the process.
swig_module_info* TypeTable();

}  // namespace Parvel::Services::Melvane::script
