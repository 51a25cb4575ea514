#pragma once
// The news ticker's script module "RSSReader_svc": the three readers and the entry record as globals of the
// script state that requires it.

#include <lua.hpp>

// Opens the module into the state's globals (there is no module table); returns 1.
extern "C" int luaopen_RSSReader_svc(lua_State* L);
