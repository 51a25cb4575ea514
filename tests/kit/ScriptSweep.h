#pragma once
// The member sweep of script modules: every method, attribute getter and (mutable) setter of the class records
// in a state's type ring, and given module functions, called with each of a set of awkward values (none, nil,
// numbers out of every range, texts, a table, a function, an object of another class, a collected handle) in
// every position up to eight arguments. Each call must return or raise a text error: never a crash, never
// another kind of error value (the sanitizers watch memory). Classes that later join the ring are swept
// without changes to the tests.

#include "tarnwell/swig/Runtime.h"

#include <functional>
#include <string>
#include <vector>

namespace testkit {

// Pushes members = { {class, member, function}, ... } for the class records of the ring whose name `wanted`
// accepts.
void PushMembers(lua_State* L, const std::function<bool(const std::string& className)>& wanted);

// Sweeps the members of the classes that `wanted` accepts; "" when every call passed, else the failures (or
// the sweep's own error). The table at stack index `settings` tells the sweep its objects:
//   makers     optional: { [class] = function() return an object of the class end }; a class without a
//              maker is made with its constructor global, called without arguments. A maker that fails
//              (or a constructor that needs arguments) gives no object: the members are still called.
//   other      function(class): an object of another class than `class`
//   dead       optional function(class): a handle to collect and pass on; by default an object of the class
//              (else `other`)
//   only       optional: sweep only the classes that `makers` knows
//   functions  optional: names of module functions (globals) to sweep as well
std::string SweepMembers(lua_State* L, int settings, const std::function<bool(const std::string& className)>& wanted);

// Runs the Lua chunk `settingsChunk` and sweeps the members of the classes that `wanted` accepts with the
// settings table it returns; "" when every call passed, else the failures (or the chunk's error). `functions`,
// when not empty, are the module functions to sweep as well (in place of the table's own). The stack is left
// as it was found.
std::string SweepWithSettings(lua_State* L, const char* settingsChunk,
                              const std::function<bool(const std::string& className)>& wanted,
                              const std::vector<std::string>& functions = {});

// Sweeps the classes of the module that declares `className`, as SweepWithSettings does; names the class when
// no module declares it.
std::string SweepModule(lua_State* L, const std::string& className, const char* settingsChunk,
                        const std::vector<std::string>& functions = {});

}  // namespace testkit
