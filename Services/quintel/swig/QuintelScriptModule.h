#pragma once
// The favourite contacts' script module "Quintel_manager_svc": the classes OrvoQuintel and Ellipse and the
// operation constants as globals of the script state that requires it.

#include <lua.hpp>

// Opens the module into the state's globals (there is no module table); returns 1.
extern "C" int luaopen_Quintel_manager_svc(lua_State* L);
