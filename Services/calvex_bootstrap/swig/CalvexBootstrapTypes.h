#pragma once
// The provisioning module's type table, class records and constants.

#include "tarnwell/swig/Runtime.h"

namespace Parvel::calvexbootstrapscript {

// The module record; the same record for every state of the process.
swig_module_info* TypeTable();

extern swig_lua_class CCalvexBootstrap_class;
extern swig_lua_class CalvexBootstrapStatus_class;

extern swig_lua_class* const kClasses[];
extern const swig_lua_const_info kConstants[];

}  // namespace Parvel::calvexbootstrapscript
