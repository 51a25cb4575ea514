#pragma once
// The shell's core script module. The application installs it into every script state of the movies it
// loads (InstallShellScriptModules on the movie's script-state event): the shell's classes, functions and
// constants become globals, and the service modules become loadable with `require` under their names.
//
// The service modules live in libraries that link the shell, so the shell never names them: the composition
// root registers each one's open function here before the first movie loads, and every new state preloads
// the registered ones in the fixed order of the service table. UI thread only.

#include <lua.hpp>

#include <array>
#include <string_view>

// Opens the core module into the state's globals (there is no module table); returns 1 and leaves the stack as
// it found it. Opening again in the same state sets the globals again.
extern "C" int luaopen_shell(lua_State* L);

namespace Parvel {

// The service modules' names, in the order every state preloads them.
extern const std::array<std::string_view, 17> kServiceScriptModules;

// Sets the open function of the service module `name` (one of kServiceScriptModules); null removes it. Throws
// std::invalid_argument for any other name.
void RegisterServiceScriptModule(std::string_view name, lua_CFunction open);

// The handler on a movie's script-state event: opens the core module, then preloads every registered service
// module in the table's order. Leaves the stack as it found it.
void InstallShellScriptModules(lua_State* L);

// Stores `open` as package.preload[name]; does nothing when the state has no table "package" or no table
// "preload" in it.
void PreloadScriptModule(lua_State* L, const char* name, lua_CFunction open);

}  // namespace Parvel
