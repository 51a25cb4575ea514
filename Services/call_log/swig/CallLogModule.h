#pragma once
// The call log's script module "call_log_database_svc": opening it installs its classes and the filter
// constants into the state's globals. The shell's core module registers this function in the preload table.

#include <lua.hpp>

extern "C" int luaopen_call_log_database_svc(lua_State* L);
