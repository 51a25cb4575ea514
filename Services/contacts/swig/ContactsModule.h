#pragma once
// The contacts script module "contacts_database_svc": opening it installs its classes, the two free functions
// and the property-id constants into the state's globals. The shell's core module registers this function in
// the preload table.

#include <lua.hpp>

extern "C" int luaopen_contacts_database_svc(lua_State* L);
