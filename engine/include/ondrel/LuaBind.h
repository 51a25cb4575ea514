#pragma once
// The engine's script bridge: the error handler under which native code calls into scripts, the loader of
// script files, and the diagnostic functions that every clip state gets as the globals trace, debugbreak
// and quit. Everything here runs on the UI thread, the only thread that touches script states.

#include "ondrel/Export.h"

#include <lua.hpp>

#include <string_view>

namespace ondrel {

// Message handler of protected calls; also called directly with the error value on top after a failed
// lua_pcall. Traces the error text and the call stack, pops the error value and returns 1. An error whose
// text is "not enough memory" (in any letter case) throws std::bad_alloc instead of reporting. A null state
// returns 0.
ONDREL_API int LuaError(lua_State* state);

// Loads the script file at a device path (UTF-16 little-endian source behind a byte-order mark) as a chunk
// named by the path and leaves the compiled function on the stack: true. Otherwise false with the stack
// unchanged; a missing file, a file of another encoding, a precompiled chunk and a compile error are traced.
// Each file is read once per process: later loads of the same path, in any letter case, use the bytes read
// the first time.
ONDREL_API bool LuaLoadFile(lua_State* state, const char16_t* path);

// Loads UTF-8 source text as one chunk and returns lua_load's status, leaving the function or the error
// message on top. Precompiled chunks are refused (LUA_ERRSYNTAX with a message): they bypass the
// compiler's checks and can crash the runtime.
ONDREL_API int LuaLoadBuffer(lua_State* state, std::string_view source, const char* chunkName);

// `trace`: delivers the text (or number) on top of the stack through Debug::RawTrace; anything else, or
// no value at all, delivers nothing.
ONDREL_API int LuaTrace(lua_State* state);
// `debugbreak`: reports an assertion and lets the script go on.
ONDREL_API int LuaDebugBreak(lua_State* state);
// `quit`: ends the whole process at once with exit code 1337; no clean-up runs.
[[noreturn]] ONDREL_API int LuaQuit(lua_State* state);

// Sets the globals trace, debugbreak and quit of a state to the functions above.
ONDREL_API void LuaOpenDiagnostics(lua_State* state);

}  // namespace ondrel
