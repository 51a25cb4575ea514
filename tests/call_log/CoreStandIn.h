#pragma once
// A stand-in for the shell's core module in these tests: it gives the optional text (which the call log module
// returns but does not declare a class for) its class, HasValue and GetValue.

#include <lua.hpp>

namespace call_log_test {

int OpenCoreStandIn(lua_State* L);

}  // namespace call_log_test
