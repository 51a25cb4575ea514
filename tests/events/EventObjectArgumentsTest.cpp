/*
 * Checks how native objects reach script listeners as event arguments, by pointer and by value.
 * The event hands the script a proxy, and the script function delta turns it back into a Wheel
 * through the type record, or raises an error if that fails. A proxy never owns the wheel, and one
 * for a by-value argument stops working when the call ends.
 */
#include "EventFixture.h"

#include "tarnwell/swig/Runtime.h"
#include "tarnwell/swig/ScriptVisible.h"

namespace events_test {
namespace {

// A native object that scripts see without owning it; its proxies are revoked when it dies.
struct Wheel : tarnwell::ScriptVisible {
    static swig_type_info* s_pvSwigType;
    int delta = 0;
};

// Goes through Wheel first, because a void pointer cast straight to the base would skip any
// address adjustment between the two.
tarnwell::ScriptVisible* VisibleWheel(void* wheel) { return static_cast<Wheel*>(wheel); }
swig_type_info wheelType{"_p_Wheel", "Wheel *", nullptr, nullptr, nullptr, 0, nullptr, &VisibleWheel};
swig_type_info* Wheel::s_pvSwigType = &wheelType;

// delta(wheel): the wheel's delta, or an error when the proxy no longer reaches a wheel.
int Delta(lua_State* state) {
    void* wheel = nullptr;
    if (SWIG_Lua_ConvertPtr(state, 1, &wheel, &wheelType) != 0 || wheel == nullptr) {
        return luaL_error(state, "no wheel");
    }
    lua_pushinteger(state, static_cast<Wheel*>(wheel)->delta);
    return 1;
}

class EventObjectArgumentsTest : public EventFixture {
protected:
    EventObjectArgumentsTest() { lua_register(L, "delta", &Delta); }
};

TEST_F(EventObjectArgumentsTest, PointersArriveAsBorrowedProxiesAndNullAsNil) {
    tarnwell::event<Wheel*> event;
    event.connect(Eval("function(w) if w == nil then note('nil') else note('delta ' .. delta(w)) end end"));
    Wheel wheel;
    wheel.delta = 3;

    event.Invoke(&wheel);
    event.Invoke(nullptr);
    lua_gc(L, LUA_GCCOLLECT, 0);

    EXPECT_EQ(Journal(), "delta 3 nil");
    EXPECT_EQ(wheel.delta, 3) << "collecting a borrowed proxy leaves the object alone";
}

TEST_F(EventObjectArgumentsTest, AnObjectPassedByValueIsValidOnlyDuringTheCall) {
    tarnwell::event<Wheel> event;
    // Stores the proxy in a global so that it outlives the call.
    event.connect(Eval("function(w) kept = w; note('delta ' .. delta(w)) end"));
    Wheel wheel;
    wheel.delta = -2;

    event.Invoke(wheel);
    // pcall turns the error raised by delta into false, which is noted as "revoked".
    Run("local ok = pcall(delta, kept); note(ok and 'still reachable' or 'revoked')");

    EXPECT_EQ(Journal(), "delta -2 revoked");
}

}  // namespace
}  // namespace events_test
