#pragma once
// Setting a script global from native code that runs outside any protected call (attaching, loading):
// there the runtime's answer to running out of memory would be to end the process.

#include "tarnwell/ScriptObject.h"

struct lua_State;

namespace ondrel::script {

// Sets the global `name` to the object's proxy (nil for an empty object) inside a protected call. Running
// out of memory throws std::bad_alloc; any other error is traced.
void SetGlobalProtected(lua_State* state, const char* name, const tarnwell::SwigScriptObject& value);

}  // namespace ondrel::script
