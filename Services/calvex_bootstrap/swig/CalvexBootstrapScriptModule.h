#pragma once
// The provisioning service's script module "calvex_bootstrap_svc": the class CCalvexBootstrap, the holder
// class CalvexBootstrapStatus and its eleven constants, as globals of the script state that requires it. The
// composition root registers the open function with the core script module, which preloads it in every state.

#include <lua.hpp>

// Opens the module into the state's globals (there is no module table); returns 1.
extern "C" int luaopen_calvex_bootstrap_svc(lua_State* L);
