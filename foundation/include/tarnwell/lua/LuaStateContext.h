#pragma once
// The per-state record of a script state: the state itself, the error handler of protected calls,
// the hook that runs after every call into the script (movie clips request a new frame there), the
// state's allocator and its cache of registry references. It is created together with its state
// (NewLuaState) and lives until the state is closed.

#include "tarnwell/lua/ReferenceCache.h"
#include "tarnwell/lua/SmallBlockAllocator.h"

#include <lua.hpp>

#include <cstddef>

namespace tarnwell {

class LuaObjectRef;

class LuaStateContext {
public:
    using PostCallHook = void (*)(void* argument);

    LuaStateContext(const LuaStateContext&) = delete;
    LuaStateContext& operator=(const LuaStateContext&) = delete;

    lua_State* GetState() const { return state_; }

    lua_CFunction GetErrorHandler() const { return errorHandler_; }
    // The message handler given to every protected call (null: none).
    void SetErrorHandler(lua_CFunction handler) { errorHandler_ = handler; }

    PostCallHook GetPostCallHook() const { return postCallHook_; }
    void* GetHookArgument() const { return hookArgument_; }
    // The function run with its argument after every call through Call (null: none).
    void SetPostCallHook(PostCallHook hook, void* argument) {
        postCallHook_ = hook;
        hookArgument_ = argument;
    }

    // Pushes exactly one value: the referenced value when the reference belongs to this state,
    // otherwise nil.
    void Push(const LuaObjectRef& reference);

    // Registry references of values pushed by native keys (the binding runtime's class metatables).
    lua::ReferenceCache& References() { return references_; }

    // Protected call of the function below the top `argumentCount` values with the error handler,
    // then the post-call hook (after failure too). Returns the lua_pcall status (0 on success).
    int Call(int argumentCount, int resultCount);

private:
    // Records are made only together with their state, which allocates through the record's allocator.
    friend lua_State* NewLuaState();
    friend void* LuaAllocate(void* context, void* block, std::size_t oldSize, std::size_t newSize);
    LuaStateContext() = default;

    lua::SmallBlockAllocator allocator_;
    lua::ReferenceCache references_;

    lua_State* state_ = nullptr;
    lua_CFunction errorHandler_ = nullptr;
    PostCallHook postCallHook_ = nullptr;
    void* hookArgument_ = nullptr;
};

}  // namespace tarnwell

// The per-state record of a state made by tarnwell::NewLuaState (works inside coroutines too);
// null for a state made any other way.
tarnwell::LuaStateContext* lua_getawesomedata(lua_State* state);
