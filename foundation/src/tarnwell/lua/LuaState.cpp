/*
 * Creates and closes Lua states that each draw memory from a LuaStateContext of their own. The
 * context travels as Lua's allocator user data, which is how LuaAllocate and lua_getawesomedata
 * get it back. A state from NewLuaState has to end in CloseLuaState, which frees both.
 */
#include "tarnwell/lua/LuaState.h"

#include "tarnwell/lua/LuaStateContext.h"

#include <memory>
#include <new>

namespace tarnwell {

void* LuaAllocate(void* context, void* block, std::size_t oldSize, std::size_t newSize) {
    return static_cast<LuaStateContext*>(context)->allocator_.Reallocate(block, oldSize, newSize);
}

lua_State* NewLuaState() {
    std::unique_ptr<LuaStateContext> context(new (std::nothrow) LuaStateContext());
    if (!context) {
        return nullptr;
    }
    lua_State* state = lua_newstate(&LuaAllocate, context.get());
    if (state == nullptr) {
        return nullptr;
    }
    context->state_ = state;
    // From here the state carries the context; on the earlier failure path the unique_ptr deletes
    // it.
    context.release();
    return state;
}

void CloseLuaState(lua_State* state) {
    if (state == nullptr) {
        return;
    }
    // Held until lua_close returns, since closing still frees blocks through the context's
    // allocator.
    std::unique_ptr<LuaStateContext> context(lua_getawesomedata(state));
    lua_close(state);
}

}  // namespace tarnwell

tarnwell::LuaStateContext* lua_getawesomedata(lua_State* state) {
    void* context = nullptr;
    // Under another allocator the user data is not a LuaStateContext, so it must not be cast.
    if (lua_getallocf(state, &context) != &tarnwell::LuaAllocate) {
        return nullptr;
    }
    return static_cast<tarnwell::LuaStateContext*>(context);
}
