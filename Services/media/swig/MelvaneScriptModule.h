#pragma once
// The music service's script module, "melvane_svc": the player, the settings, the helpers and the browse stack
// as script globals. The composition root registers the open function with the core script module, which
// preloads it in every script state.

#include <lua.hpp>

// Installs the module's functions, constants and classes as globals of the state; returns 1.
extern "C" int luaopen_melvane_svc(lua_State* L);
