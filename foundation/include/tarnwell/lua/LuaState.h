#pragma once
// Creating and closing script states. Every script state of the system is made here: it allocates
// through its per-state record's allocator (small blocks from free lists, the rest from fast_malloc) and
// carries the record (LuaStateContext) as the allocator's user data, so the record is reachable from the
// state and from all its coroutines.

#include <lua.hpp>

#include <memory>

namespace tarnwell {

// The script allocator (a lua_Alloc): the user data is the state's LuaStateContext, whose
// SmallBlockAllocator serves the state.
void* LuaAllocate(void* context, void* block, std::size_t oldSize, std::size_t newSize);

// A new script state with its per-state record; null when memory is exhausted. Close it with
// CloseLuaState (or hold it in a LuaStatePtr). No libraries are opened.
lua_State* NewLuaState();

// Closes a state made by NewLuaState and then frees its per-state record (finalisers that run while
// the state closes still find the record). A null state does nothing.
void CloseLuaState(lua_State* state);

struct LuaStateCloser {
    void operator()(lua_State* state) const { CloseLuaState(state); }
};
// Sole owner of a script state made by NewLuaState.
using LuaStatePtr = std::unique_ptr<lua_State, LuaStateCloser>;

}  // namespace tarnwell
