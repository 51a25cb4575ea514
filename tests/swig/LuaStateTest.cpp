// Script states: the per-state record reached through the allocator, and the exception guard.

#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Exercises the life of a script state and its native record, then the wrapper that turns C++
// exceptions into Lua errors. The record is looked up from a state, from a coroutine of it and
// from a finaliser during closing, and must be the same one throughout.
TEST(LuaState, RecordIsReachableFromTheStateAndItsCoroutines) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    ASSERT_NE(state, nullptr);
    tarnwell::LuaStateContext* context = lua_getawesomedata(state.get());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetState(), state.get());
    EXPECT_EQ(context->GetErrorHandler(), nullptr);
    EXPECT_EQ(context->GetPostCallHook(), nullptr);

    lua_State* coroutine = lua_newthread(state.get());
    EXPECT_EQ(lua_getawesomedata(coroutine), context);
}

TEST(LuaState, StatesMadeElsewhereHaveNoRecord) {
    lua_State* state = luaL_newstate();
    // luaL_newstate brings its own allocator, so the lookup must recognise that no record lies
    // behind it.
    EXPECT_EQ(lua_getawesomedata(state), nullptr);
    lua_close(state);
}

TEST(LuaState, ClosingRunsFinalisersWhileTheRecordLives) {
    // Static, because a lambda passed as a lua_CFunction cannot capture.
    static tarnwell::LuaStateContext* seenDuringClose = nullptr;
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    tarnwell::LuaStateContext* context = lua_getawesomedata(state.get());
    lua_newuserdata(state.get(), 1);
    lua_createtable(state.get(), 0, 1);
    lua_pushcfunction(state.get(), [](lua_State* L) {
        seenDuringClose = lua_getawesomedata(L);
        return 0;
    });
    lua_setfield(state.get(), -2, "__gc");
    lua_setmetatable(state.get(), -2);
    // The global keeps the userdata reachable, so its finaliser runs during closing and not in an
    // earlier collection.
    lua_setglobal(state.get(), "finalised");
    state.reset();
    EXPECT_EQ(seenDuringClose, context);
    tarnwell::CloseLuaState(nullptr);
}

int ThrowStandard(lua_State*) { throw std::out_of_range("index out of range"); }
int ThrowOther(lua_State*) { throw 7; }
int RaiseScriptError(lua_State* L) { return luaL_error(L, "raised by the script runtime"); }

// Calls the guarded function in protected mode and gives the error text ("" on success).
std::string CallGuarded(lua_CFunction function) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_pushcfunction(state.get(), function);
    if (lua_pcall(state.get(), 0, 0, 0) == 0) {
        return "";
    }
    // The returned string is built before the state closes and frees the Lua text.
    return lua_tostring(state.get(), -1);
}

TEST(ExceptionGuard, NativeExceptionsBecomeScriptErrors) {
    EXPECT_EQ(CallGuarded(tarnwell::lua::Guarded<&ThrowStandard>), "index out of range");
    EXPECT_EQ(CallGuarded(tarnwell::lua::Guarded<&ThrowOther>), "unknown native exception");
    // An error raised by Lua itself must pass the guard with its own text, not be caught as an
    // unknown exception.
    EXPECT_EQ(CallGuarded(tarnwell::lua::Guarded<&RaiseScriptError>), "raised by the script runtime");
}

}  // namespace
