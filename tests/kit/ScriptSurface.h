#pragma once
// The script surface that opening modules adds to a state, as text, and its comparison with a kept listing.
// The listing holds every class record that joined the state's type ring (script name, readable type, "new"
// when scripts can construct it, its bases, its attributes with get/set or read-only, and its methods);
// optionally the types of the modules that joined that carry another module's class or none;
// then the functions and the constants that the opening added to the globals.

#include "tarnwell/swig/Runtime.h"

#include <set>
#include <string>

namespace testkit {

// What a state held before the modules to list opened.
struct ScriptSurfaceBase {
    std::set<std::string> globals;
    std::set<const swig_lua_class*> classes;
    std::set<const swig_module_info*> modules;
};

// The globals, class records and modules of the state now.
ScriptSurfaceBase ScriptSurfaceOf(lua_State* L);
// What a state with the standard libraries alone holds.
ScriptSurfaceBase BareScriptSurface();

// The listing of what the state holds beyond `base`. With `withTypes`, the types of the modules that joined
// whose class is not one of theirs are listed too, by mangled and readable names: with the class that an
// earlier module gave them, or as opaque.
std::string ScriptSurfaceListing(lua_State* L, const ScriptSurfaceBase& base, bool withTypes = false);

// Compares the listing with the kept one at `keptPath`. On a difference the test fails naming the first
// differing line, and the whole listing as built is written to the test temporary folder under the kept
// file's name. With the environment variable PARVEL_UPDATE_LISTINGS set, the listing is written over the
// kept file instead (for a change of surface that is intended; review the difference before committing).
void ExpectKeptListing(const std::string& listing, const std::string& keptPath);

}  // namespace testkit
