#pragma once
// The camera album module's type table and class records.

#include "tarnwell/swig/Runtime.h"

namespace Parvel::cameraalbumscript {

// The module record; the same record for every state of the process.
swig_module_info* TypeTable();

extern swig_lua_class OrvoCameraAlbum_class;

extern swig_lua_class* const kClasses[];

}  // namespace Parvel::cameraalbumscript
