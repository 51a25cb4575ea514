#pragma once
// The web favourites' script module "favorites_svc": the favourite record, the hotlist loader and the
// favourites' list classes, as globals of the script state that requires it.

#include <lua.hpp>

// Opens the module into the state's globals (there is no module table); returns 1.
extern "C" int luaopen_favorites_svc(lua_State* L);
