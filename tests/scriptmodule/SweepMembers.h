#pragma once
// The member table the sweeps call: every method, attribute getter and (mutable) setter of the class records in
// a state's type ring.

#include "tarnwell/swig/Runtime.h"

#include <functional>
#include <string>

namespace scriptmodule {

// Pushes members = { {class, member, function}, ... } for the class records of the ring whose name `wanted`
// accepts.
void PushMembers(lua_State* L, const std::function<bool(const std::string& className)>& wanted);

}  // namespace scriptmodule
