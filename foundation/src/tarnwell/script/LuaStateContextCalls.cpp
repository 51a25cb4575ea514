// The two ways native code reaches into a script through its per-state record: pushing a value it
// holds a reference to, and calling a script function so that failures never reach native code.

#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/lua/LuaStateContext.h"
#include "tarnwell/lua/RunningCalls.h"

namespace tarnwell {

namespace {

// Calls through LuaStateContext::Call now running on this thread (a script may call native code that
// calls a script again).
thread_local int runningCalls = 0;

// Counts one running call for as long as it lives, exceptions included.
class RunningCall {
public:
    RunningCall() { ++runningCalls; }
    ~RunningCall() { --runningCalls; }
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;
};

}  // namespace

bool IsAnyScriptCallRunning() { return runningCalls != 0; }

void LuaStateContext::Push(const LuaObjectRef& reference) {
    if (!reference.IsSet() || reference.GetRecord()->GetState() != state_ || !reference.Push(state_)) {
        lua_pushnil(state_);
    }
}

// On failure the error value is replaced by `resultCount` nils, so that the caller finds the same
// stack shape either way: what it held before the function was pushed, plus the results.
int LuaStateContext::Call(int argumentCount, int resultCount) {
    const RunningCall running;
    lua_State* const state = state_;
    int handlerIndex = 0;
    if (errorHandler_ != nullptr && lua_checkstack(state, 1) != 0) {
        handlerIndex = lua_gettop(state) - argumentCount;
        lua_pushcfunction(state, errorHandler_);
        lua_insert(state, handlerIndex);
    }
    const int status = lua_pcall(state, argumentCount, resultCount, handlerIndex);
    if (status != 0) {
        lua_pop(state, 1);
        if (resultCount > 0 && lua_checkstack(state, resultCount) != 0) {
            for (int i = 0; i < resultCount; ++i) {
                lua_pushnil(state);
            }
        }
    }
    if (handlerIndex != 0) {
        lua_remove(state, handlerIndex);
    }
    if (postCallHook_ != nullptr) {
        postCallHook_(hookArgument_);
    }
    return status;
}

}  // namespace tarnwell
