#pragma once
// The script module "launcher_svc": launch items and their managers, the lists that show them, the icon task
// and the player controller. The shell's core module stores this opener in the preload table under that name.

struct lua_State;

// Registers the module's classes and functions into the globals and answers one value (the module name under
// require).
int luaopen_launcher_svc(lua_State* L);
