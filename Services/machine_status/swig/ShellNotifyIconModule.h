#pragma once
// The script module "shellnotifyicon_svc": the tray-icon mirror's class CShellNotifyIcon. The shell's core
// module stores this opener in the preload table under that name.

struct lua_State;

// Registers the module's class into the globals and answers one value (the module name under require).
int luaopen_shellnotifyicon_svc(lua_State* L);
