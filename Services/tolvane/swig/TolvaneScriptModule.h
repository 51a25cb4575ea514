#pragma once
// The Tolvane edition's script module "tolvane_svc": the downloads library wrapper and its categories with
// their list classes, the edition's status values, navigation and photo status, as globals of the script
// state that requires it.

#include <lua.hpp>

// Opens the module into the state's globals (there is no module table); returns 1.
extern "C" int luaopen_tolvane_svc(lua_State* L);
