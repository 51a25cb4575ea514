#pragma once
// The Lunet widget add-on's script module "Lunet_svc": the widget manager, the widget list and its list
// generators, the widget helper functions and the module's constants, as globals of the script state that
// requires it.

#include <lua.hpp>

// Opens the module into the state's globals (there is no module table); returns 1.
extern "C" int luaopen_Lunet_svc(lua_State* L);
