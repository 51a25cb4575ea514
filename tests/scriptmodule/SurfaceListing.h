#pragma once
// The script surface of the modules opened in a state, as text: every class record of the state's type ring
// (script name, readable type, "new" when scripts can construct it, its bases, its attributes with
// get/set or read-only, and its methods), then the other functions and the constants that opening added to
// the globals of a state that had only the standard libraries.

#include <lua.hpp>

#include <string>

namespace scriptmodule {

std::string SurfaceListing(lua_State* L);

}  // namespace scriptmodule
