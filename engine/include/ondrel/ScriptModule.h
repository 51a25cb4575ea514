#pragma once
// The engine's script module. Every clip's script state gets it through the platform (Platform::
// OpenScriptModule); hosts use the two exports below to hand engine objects to scripts.

#include "ondrel/Export.h"

#include <lua.hpp>

struct swig_lua_userdata;
struct swig_type_info;

namespace tarnwell {
class LuaStateContext;
}

namespace ondrel {
class IListItem;

// Pushes a list item onto the context's state as a borrowed handle of the script class `IListItem`, as the
// listeners of events with a list-item argument receive it (nil for a null item or before any opening).
ONDREL_API void SwigPushListItem(tarnwell::LuaStateContext& context, IListItem* item);
}  // namespace ondrel

// Opens the module into the state: its classes, functions and constants become globals (there is no module
// table). Opening again in the same state sets the globals again. Returns 1.
extern "C" ONDREL_API int luaopen_ondrel(lua_State* L);

// Pushes a handle of `object` typed by `type` (one of the engine's exported s_pvSwigType values), owning the
// object when `owned` is non-zero, and returns it. Pushes nil and returns null for a null object, and for a
// null type (the module not yet opened anywhere, so no type is known).
extern "C" ONDREL_API swig_lua_userdata* SwigPushNewObject_ondrel(lua_State* L, void* object, swig_type_info* type,
                                                                  int owned);
