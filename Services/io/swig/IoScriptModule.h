#pragma once
// The input and output script module, "io_svc": asynchronous tasks, the three image loaders and the file
// operations as script classes, and the priority and encoder constants. The composition root registers the
// open function with the core script module, which preloads it in every script state.

#include <lua.hpp>

// Installs the module's classes and constants as globals of the state; returns 1.
extern "C" int luaopen_io_svc(lua_State* L);
