/*
 * Checks on a real Lua state that Context().Call and Context().Push change the stack by exactly
 * the promised number of values. Both tests start on an empty stack, so absolute indexes can be
 * used: slot 1 is the first value pushed. The call cases share one state, so the hook counter, the
 * recorded errors and the stack are reset for each of them.
 */
#include "ScriptFixture.h"

#include "tarnwell/LuaObjectRef.h"

namespace scriptref_test {
namespace {

class LuaStateContextTest : public ScriptFixture {
protected:
    LuaStateContextTest() { Context().SetPostCallHook(&CountHook, &hookCalls_); }

    static void CountHook(void* calls) { ++*static_cast<int*>(calls); }

    int hookCalls_ = 0;
};

TEST_F(LuaStateContextTest, CallLeavesTheStackAsBeforeAndRunsTheHookOnce) {
    struct Case {
        const char* function;
        int resultCount;
        bool withHandler;
        bool fails;
    };
    const Case cases[] = {
        {"return function(x) return x + 1 end", 0, true, false},
        {"return function(x) return x + 1 end", 1, true, false},
        {"return function(x) error('boom ' .. x) end", 0, true, true},
        {"return function(x) error('boom ' .. x) end", 1, true, true},
        {"return function(x) error('boom ' .. x) end", 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        errors().clear();
        hookCalls_ = 0;
        // Nothing installs the handler again, so a case without one has to stay last in the table.
        if (!c.withHandler) {
            Context().SetErrorHandler(nullptr);
        }
        // A marker under the function and its argument: a call that pops too much or too little
        // shifts it or changes the final top.
        lua_pushliteral(L, "below");
        luaL_loadstring(L, c.function);
        // Runs the chunk, which leaves the inner function on the stack for the call under test.
        lua_call(L, 0, 1);
        lua_pushnumber(L, 41);

        const int status = Context().Call(1, c.resultCount);

        EXPECT_EQ(status != 0, c.fails);
        EXPECT_EQ(hookCalls_, 1);
        ASSERT_EQ(lua_gettop(L), 1 + c.resultCount);
        EXPECT_STREQ(lua_tostring(L, 1), "below");
        for (int i = 2; i <= lua_gettop(L); ++i) {
            if (c.fails) {
                EXPECT_TRUE(lua_isnil(L, i)) << "a failed call gives nil results";
            } else {
                EXPECT_EQ(lua_tonumber(L, i), 42);
            }
        }
        if (c.fails && c.withHandler) {
            ASSERT_EQ(errors().size(), 1u);
            // A search and not a comparison, because Lua's error() puts the chunk position before
            // the message.
            EXPECT_NE(errors()[0].find("boom 41"), std::string::npos) << errors()[0];
        } else {
            EXPECT_TRUE(errors().empty());
        }
        lua_settop(L, 0);
    }
}

TEST_F(LuaStateContextTest, PushGivesExactlyOneValue) {
    luaL_dostring(L, "return 'hello'");
    const tarnwell::LuaObjectRef hello(L, -1);
    lua_pop(L, 1);

    Context().Push(hello);
    Context().Push(tarnwell::LuaObjectRef());
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_STREQ(lua_tostring(L, 1), "hello");
    EXPECT_TRUE(lua_isnil(L, 2));
}

}  // namespace
}  // namespace scriptref_test
