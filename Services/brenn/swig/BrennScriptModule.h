#pragma once
// The Brenn mail add-on's script module "brenn_custmail_svc": the class TCustMail as a global of the script
// state that requires it.

#include <lua.hpp>

// Opens the module into the state's globals (there is no module table); returns 1.
extern "C" int luaopen_brenn_custmail_svc(lua_State* L);
