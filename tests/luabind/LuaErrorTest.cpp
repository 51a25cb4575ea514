/*
 * Exercises ondrel::LuaError, which takes the error value on top of a Lua stack and traces it
 * between two frame lines. Run as the context's error handler, it still sees the failed functions
 * and adds their call stack; called after a plain lua_pcall, it has only the message. Either way
 * the entries below the error value stay. An out-of-memory message is thrown as std::bad_alloc and
 * not traced.
 */
#include "ScriptState.h"
#include "kit/TraceCapture.h"

#include "ondrel/LuaBind.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(LuaError, TracesTheMessageAndTheCallStackOfAFailedProtectedCall) {
    ScriptState script;
    script.Run("local function inner(t)\n"
               "  return t.field\n"
               "end\n"
               "function outer()\n"
               "  inner(nil)\n"
               "end\n");
    tarnwell::LuaStateContext* context = lua_getawesomedata(script.get());
    ASSERT_NE(context, nullptr);
    context->SetErrorHandler(ondrel::LuaError);

    TraceCapture trace;
    // A marker below the function. After the failed call it must be the only entry left, which
    // shows that neither the function nor the error value remains.
    lua_pushinteger(script.get(), 7);
    lua_getglobal(script.get(), "outer");
    EXPECT_NE(context->Call(0, 0), 0);

    EXPECT_EQ(trace.Lines(), (Lines{
                                 "\n**Lua Error****************************\n",
                                 "Error in lua code: [string \"test\"]:2: attempt to index local 't' (a nil value)\n",
                                 "line #2 ",
                                 "at Lua upvalue inner\n",
                                 "Lua stack dump:\n",
                                 "\t [C] (C) at -1 \n",  // the handler itself
                                 "\t [string \"test\"] (Lua) at 2 \n",
                                 "\t [string \"test\"] (Lua) at 5 \n",
                                 "***************************************\n",
                             }));
    ASSERT_EQ(lua_gettop(script.get()), 1);
    EXPECT_EQ(lua_tointeger(script.get(), 1), 7);
}

// Callers that run a chunk without a handler hand the state to LuaError afterwards: the error value is
// consumed, and without a running function there is no stack to show.
TEST(LuaError, CalledAfterAFailedCallConsumesTheErrorValue) {
    ScriptState script;
    lua_pushliteral(script.get(), "kept");
    // Level 0 makes error() add no "chunk:line:" prefix, so the traced message is exactly this
    // text.
    ASSERT_EQ(luaL_loadstring(script.get(), "error('Ошибка 😀', 0)"), 0);
    ASSERT_NE(lua_pcall(script.get(), 0, 0, 0), 0);

    TraceCapture trace;
    // The stack holds "kept" and the error value here; the call takes it from two entries to one.
    EXPECT_EQ(ondrel::LuaError(script.get()), 1);

    EXPECT_EQ(trace.Lines(), (Lines{
                                 "\n**Lua Error****************************\n",
                                 "Error in lua code: Ошибка 😀\n",
                                 "***************************************\n",
                             }));
    ASSERT_EQ(lua_gettop(script.get()), 1);
    EXPECT_STREQ(lua_tostring(script.get(), 1), "kept");
}

TEST(LuaError, OutOfMemoryInAnyLetterCaseBecomesTheStandardException) {
    // The whole message has to match, whatever its case: one more full stop or a missing word
    // makes it an ordinary error.
    const struct {
        const char* message;
        bool outOfMemory;
    } cases[] = {
        {"not enough memory", true},
        {"Not Enough Memory", true},
        {"NOT ENOUGH MEMORY", true},
        {"not enough memory.", false},
        {"not enough", false},
    };
    for (const auto& c : cases) {
        ScriptState script;
        lua_pushstring(script.get(), c.message);
        TraceCapture trace;
        if (c.outOfMemory) {
            try {
                ondrel::LuaError(script.get());
                ADD_FAILURE() << c.message << ": no exception";
            } catch (const std::bad_alloc& error) {
                // The standard leaves the text of what() to the library, so this pins the exact
                // wording that callers get.
                EXPECT_STREQ(error.what(), "bad allocation");
            }
            EXPECT_TRUE(trace.Lines().empty()) << c.message;
        } else {
            EXPECT_EQ(ondrel::LuaError(script.get()), 1) << c.message;
            // Stops here on a wrong count, since the next line indexes the second of the three
            // lines.
            ASSERT_EQ(trace.Lines().size(), 3u) << c.message;
            EXPECT_EQ(trace.Lines()[1], "Error in lua code: " + std::string(c.message) + "\n");
        }
    }
}

TEST(LuaError, WithoutAStateReturnsZeroAndTracesNothing) {
    TraceCapture trace;
    EXPECT_EQ(ondrel::LuaError(nullptr), 0);
    EXPECT_TRUE(trace.Lines().empty());
}

}  // namespace
