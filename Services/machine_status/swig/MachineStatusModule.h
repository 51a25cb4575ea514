#pragma once
// The script module "machine_status_svc": the machine status with its 97 values, ring tones, communication
// settings items, their generators and the machine status enumerations. The shell's core module stores this
// opener in the preload table under that name.

struct lua_State;

// Registers the module's classes, its function and its constants into the globals and answers one value (the
// module name under require).
int luaopen_machine_status_svc(lua_State* L);
