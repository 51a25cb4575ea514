/*
 * Tests how LuaObjectRef handles share, keep alive and release Lua values. The tests make values
 * with script chunks, take handles on them through globals, and then observe the effect in three
 * ways: the number of entries in the registry's tracking table, weak tables that show whether a
 * value was collected, and the stack height after a push. The later tests cover a closed state, a
 * second state and a coroutine.
 */
#include "ScriptFixture.h"

#include "tarnwell/LuaObjectRef.h"

#include <cmath>
#include <initializer_list>
#include <memory>

namespace scriptref_test {
namespace {

using tarnwell::LuaObjectRef;
using tarnwell::detail::LuaObjectRecord;

// Adds helpers that leave the stack as they found it, so tests can check absolute stack heights
// after using them.
class LuaObjectRefTest : public ScriptFixture {
protected:
    // A handle on the value of a global.
    LuaObjectRef Global(const char* name) {
        lua_getglobal(L, name);
        LuaObjectRef reference(L, -1);
        // The handle does not depend on the stack slot it was made from, so the value can be
        // popped at once.
        lua_pop(L, 1);
        return reference;
    }

    // Entries of the registry table that maps referenced values to their records.
    int TrackedValues() {
        lua_getfield(L, LUA_REGISTRYINDEX, "__tarn_LuaObjectTable");
        int count = 0;
        // Without a tracking table the field is nil and the count stays 0.
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            while (lua_next(L, -2) != 0) {
                ++count;
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
        return count;
    }

    // Whether the script expression evaluates to true.
    bool Holds(const char* expression) {
        const std::string chunk = std::string("return ") + expression;
        if (luaL_dostring(L, chunk.c_str()) != 0) {
            // A chunk that fails to load or run is recorded as a test failure, and its message is
            // popped to keep the stack level.
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
            return false;
        }
        const bool result = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return result;
    }

    void CollectGarbage() { lua_gc(L, LUA_GCCOLLECT, 0); }
};

TEST_F(LuaObjectRefTest, NilAndMissingValuesGiveEmptyReferences) {
    lua_pushnil(L);
    EXPECT_EQ(LuaObjectRecord::Get(L, -1), nullptr);
    const LuaObjectRef fromNil(L, -1);
    lua_pop(L, 1);
    // One past the top is an index that holds no value at all, which is a different case from an
    // explicit nil.
    const LuaObjectRef fromNothing(L, lua_gettop(L) + 1);

    for (const LuaObjectRef* reference : {&fromNil, &fromNothing}) {
        EXPECT_FALSE(reference->IsSet());
        EXPECT_FALSE(reference->Push());
        EXPECT_EQ(lua_gettop(L), 0);
        // The two ways of pushing differ for an empty reference: its own Push returns false and
        // leaves the stack alone, while the context's Push adds a nil.
        Context().Push(*reference);
        EXPECT_EQ(lua_gettop(L), 1);
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_pop(L, 1);
    }
    EXPECT_EQ(TrackedValues(), 0);
}

TEST_F(LuaObjectRefTest, EveryValueOfTheStateHasOneSharedRecord) {
    struct Case {
        const char* value;
        int type;
    };
    const Case cases[] = {
        {"function() end", LUA_TFUNCTION}, {"{}", LUA_TTABLE},    {"42", LUA_TNUMBER},
        {"'text'", LUA_TSTRING},           {"true", LUA_TBOOLEAN}, {"coroutine.create(function() end)", LUA_TTHREAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The expression is evaluated twice, so v and w hold separate results: two distinct tables
        // for {}, but equal numbers for 42.
        Run((std::string("v = ") + c.value + "; w = " + c.value).c_str());
        const LuaObjectRef first = Global("v");
        const LuaObjectRef second = Global("v");
        EXPECT_EQ(first.GetRecord(), second.GetRecord());
        EXPECT_EQ(first, second);
        EXPECT_EQ(first.GetType(), c.type);
        EXPECT_EQ(lua_gettop(L), 0);

        ASSERT_TRUE(first.Push());
        lua_getglobal(L, "v");
        EXPECT_TRUE(lua_rawequal(L, -1, -2));
        lua_pop(L, 2);

        // Values that compare equal (numbers, strings, booleans) are one value; new tables and
        // functions are others.
        const bool sameValue = c.type == LUA_TNUMBER || c.type == LUA_TSTRING || c.type == LUA_TBOOLEAN;
        EXPECT_EQ(Global("w") == first, sameValue);
    }
}

TEST_F(LuaObjectRefTest, LastHandleReleasesTheValue) {
    Run("f = function() end");
    auto first = std::make_unique<LuaObjectRef>(Global("f"));
    auto second = std::make_unique<LuaObjectRef>(Global("f"));
    // The registry index is noted while a handle still exists, because it is needed after the last
    // one is gone.
    const int reference = first->GetRecord()->GetReference();
    EXPECT_EQ(TrackedValues(), 1);

    first.reset();
    EXPECT_EQ(TrackedValues(), 1);
    ASSERT_TRUE(second->Push());
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_pop(L, 1);

    second.reset();
    EXPECT_EQ(TrackedValues(), 0);
    // A freed registry slot need not be nil, since luaL_unref may keep its free list there, so the
    // check only rules out the function.
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    EXPECT_FALSE(lua_isfunction(L, -1)) << "the registry reference is freed";
    lua_pop(L, 1);
}

TEST_F(LuaObjectRefTest, ACopyKeepsTheValueAliveAfterTheOriginalGoes) {
    // The weak table does not keep the holder alive; its entry disappears once nothing else refers
    // to the table.
    Run("weak = setmetatable({}, {__mode = 'v'}); holder = {}; weak[1] = holder");
    auto original = std::make_unique<LuaObjectRef>(Global("holder"));
    // With the global cleared, the handle is the only strong reference left.
    Run("holder = nil");
    const auto copy = std::make_unique<LuaObjectRef>(*original);
    original.reset();
    CollectGarbage();
    EXPECT_TRUE(Holds("weak[1] ~= nil"));
    ASSERT_TRUE(copy->Push());
    lua_getglobal(L, "weak");
    lua_rawgeti(L, -1, 1);
    // The stack now holds the copy's value at -3, the weak table at -2 and its entry at -1.
    EXPECT_TRUE(lua_rawequal(L, -1, -3));
    lua_pop(L, 3);
}

TEST_F(LuaObjectRefTest, ReleasedValuesCanBeCollected) {
    Run("weak = setmetatable({}, {__mode = 'v'}); holder = {}; weak[1] = holder");
    {
        // The inner scope ends the handle's life before the second collection, so the same weak
        // entry is seen first kept and then cleared.
        const LuaObjectRef reference = Global("holder");
        Run("holder = nil");
        CollectGarbage();
        EXPECT_TRUE(Holds("weak[1] ~= nil"));
    }
    CollectGarbage();
    EXPECT_TRUE(Holds("weak[1] == nil"));
}

TEST_F(LuaObjectRefTest, AssignmentMovesTheHandleToTheOtherValue) {
    Run("f = function() end; g = function() end");
    LuaObjectRef a = Global("f");
    const LuaObjectRef b = Global("g");
    EXPECT_EQ(TrackedValues(), 2);

    a = b;
    EXPECT_EQ(a, b);
    EXPECT_EQ(TrackedValues(), 1) << "f lost its last handle";
    // Going through an alias makes this a self-assignment, which must not release the value that a
    // still holds.
    const LuaObjectRef& alias = a;
    a = alias;
    EXPECT_EQ(a, b);
    a = LuaObjectRef();
    EXPECT_FALSE(a.IsSet());
    EXPECT_EQ(TrackedValues(), 1);
}

// A lookup by equality can never find NaN again, so two handles on the same global give two
// records, and both entries must still go when their handles do.
TEST_F(LuaObjectRefTest, NaNGetsARecordOfItsOwn) {
    Run("nan = 0/0");
    auto first = std::make_unique<LuaObjectRef>(Global("nan"));
    auto second = std::make_unique<LuaObjectRef>(Global("nan"));
    ASSERT_TRUE(first->IsSet());
    ASSERT_TRUE(second->IsSet());
    EXPECT_NE(*first, *second) << "NaN is not equal to itself";
    EXPECT_EQ(TrackedValues(), 2);

    ASSERT_TRUE(first->Push());
    EXPECT_TRUE(std::isnan(lua_tonumber(L, -1)));
    lua_pop(L, 1);

    first.reset();
    second.reset();
    EXPECT_EQ(TrackedValues(), 0);
}

TEST_F(LuaObjectRefTest, ClosingTheStateEmptiesTheReferences) {
    Run("t = {}");
    const LuaObjectRef table = Global("t");
    auto heapHeld = std::make_unique<LuaObjectRef>(table);
    // A second state stays open so that the emptied references can be pushed somewhere after their
    // own state is closed.
    const tarnwell::LuaStatePtr other(tarnwell::NewLuaState());

    CloseState();

    for (const LuaObjectRef* reference : std::initializer_list<const LuaObjectRef*>{&table, heapHeld.get()}) {
        EXPECT_FALSE(reference->IsSet());
        EXPECT_EQ(reference->GetRecord(), nullptr);
        EXPECT_FALSE(reference->Push());
        lua_getawesomedata(other.get())->Push(*reference);
        EXPECT_TRUE(lua_isnil(other.get(), -1));
        lua_pop(other.get(), 1);
    }
    // Destroying a handle after its state has closed must work too, so this happens explicitly
    // here.
    heapHeld.reset();
}

TEST_F(LuaObjectRefTest, AnotherStateNeverReceivesTheValue) {
    Run("t = {}");
    const LuaObjectRef table = Global("t");
    const tarnwell::LuaStatePtr other(tarnwell::NewLuaState());

    // The context of the other state pushes nil in place of the foreign value, while the direct
    // Push below returns false and adds nothing, so the height stays at 1.
    lua_getawesomedata(other.get())->Push(table);
    EXPECT_EQ(lua_gettop(other.get()), 1);
    EXPECT_TRUE(lua_isnil(other.get(), -1));
    EXPECT_FALSE(table.Push(other.get()));
    EXPECT_EQ(lua_gettop(other.get()), 1);
}

// Keeps the reference that the script function keep(value) makes, as a native object would.
LuaObjectRef& Kept() {
    // The reference is static, so it lasts beyond a single call and a single test; the test that
    // fills it also has to empty it.
    static LuaObjectRef kept;
    return kept;
}

int Keep(lua_State* state) {
    // When a coroutine calls this, state is the coroutine's own thread and not the main one.
    Kept() = LuaObjectRef(state, 1);
    return 0;
}

TEST_F(LuaObjectRefTest, AReferenceMadeInACoroutineOutlivesTheCoroutine) {
    lua_register(L, "keep", &Keep);
    // The yield after keep leaves the coroutine suspended, so its thread can be used for the first
    // check before it is run to its end.
    Run("co = coroutine.create(function() keep({tag = 'made inside'}); coroutine.yield() end)\n"
        "assert(coroutine.resume(co))");

    lua_getglobal(L, "co");
    lua_State* const thread = lua_tothread(L, -1);
    ASSERT_TRUE(Kept().Push(thread)) << "threads of the same state share the value";
    EXPECT_TRUE(lua_istable(thread, -1));
    lua_pop(thread, 1);
    // The stack slot would keep the coroutine alive through the collection below, so it is popped
    // first.
    lua_pop(L, 1);

    // The second resume finishes the coroutine, and clearing co drops the last script reference to
    // it.
    Run("assert(coroutine.resume(co)); co = nil");
    CollectGarbage();
    // The record reports the main state although the reference was made on the coroutine's thread,
    // so pushing still works once that thread is gone.
    EXPECT_EQ(Kept().GetRecord()->GetState(), L);
    ASSERT_TRUE(Kept().Push());
    lua_getfield(L, -1, "tag");
    EXPECT_STREQ(lua_tostring(L, -1), "made inside");
    lua_pop(L, 2);
    // Empties the static reference while this test's state is still open.
    Kept() = LuaObjectRef();
}

}  // namespace
}  // namespace scriptref_test
