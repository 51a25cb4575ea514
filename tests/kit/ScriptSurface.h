#pragma once
// The script surface of one binding module, as text, and its comparison with a kept listing: the classes the
// module declares (script name, readable type, "new" when scripts can construct it, its bases, its attributes
// with get/set or read-only, and its methods); optionally the module's types that carry no class of its own
// (with the class another module gave them, or opaque); then the functions and constants that opening the
// module added to the globals.
//
// The modules opened in a process form one ring, whatever state opened them (each module record is linked
// once), so a module is told by the classes it declares, never by the ring of one state.

#include "tarnwell/swig/Runtime.h"

#include <set>
#include <string>

namespace testkit {

// The module of the state's ring that declares the class of this name; null when none does.
const swig_module_info* ModuleDeclaringClass(lua_State* L, const std::string& className);
// The names of the classes that the module declares.
std::set<std::string> DeclaredClassNames(const swig_module_info& module);

// The names of the state's globals.
std::set<std::string> GlobalNames(lua_State* L);
// The names of the globals of a state with the standard libraries alone.
std::set<std::string> BareGlobalNames();

// The listing of the module in the state; globals named in `baseGlobals` (those the state held before the
// module opened) are left out. With `withTypes`, the module's types that carry no class of its own are listed
// by mangled and readable names, with the class another module gave them, or as opaque.
std::string ScriptSurfaceListing(lua_State* L, const swig_module_info& module, const std::set<std::string>& baseGlobals,
                                 bool withTypes = false);

// Compares the listing with the kept one at `keptPath`. On a difference the test fails naming the first
// differing line, and the whole listing as built is written to the test temporary folder under the kept
// file's name. With the environment variable PARVEL_UPDATE_LISTINGS set, the listing is written over the
// kept file instead (for a change of surface that is intended; review the difference before committing).
void ExpectKeptListing(const std::string& listing, const std::string& keptPath);

// Compares the listing of the module that declares `className` (with its types unless `withTypes` is false)
// with the kept one at `keptPath`, as ExpectKeptListing does; the test fails naming the class when no module
// declares it.
void ExpectModuleListing(lua_State* L, const std::string& className, const std::set<std::string>& baseGlobals,
                         const std::string& keptPath, bool withTypes = true);

}  // namespace testkit
