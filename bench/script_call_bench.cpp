// Cost of calling a typed native method on a script proxy, against a bare native function doing the
// same work without any type check, in the same run. Per-call times are the items' reciprocal rates;
// the ratio of typed to bare is the figure of interest (goal: at most 1.5).

#include "tarnwell/lua/LuaState.h"
#include "tarnwell/swig/Types.h"
#include "tarnwell/swig/Wrap.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarnwell::swig;

class Counter {
public:
    double Add(double amount) {
        total += amount;
        return total;
    }
    double total = 0;
};

swig_type_info Counter_type = MakeType<Counter>("_p_Counter", "Counter *");
swig_cast_info Counter_casts[] = {CastFrom(Counter_type), CastEnd()};
const swig_type_entry bench_types[] = {TypeEntry<Counter>(Counter_type, Counter_casts)};
ModuleRecord bench_module(bench_types);
const swig_lua_method Counter_methods[] = {{"Add", Method<&Counter::Add>}, {nullptr, nullptr}};
const swig_lua_attribute Counter_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Counter_bases[] = {nullptr};
const char* Counter_base_names[] = {nullptr};
swig_lua_class Counter_class = {"Counter",          &TypeSlot<Counter>, Constructor<Counter>, Destructor<Counter>,
                                Counter_methods,    Counter_attributes, Counter_bases,        Counter_base_names,
                                nullptr};
swig_lua_class* const bench_classes[] = {&Counter_class, nullptr};
const swig_lua_module bench_definition = {bench_module.get(), nullptr, bench_classes, nullptr};

Counter g_bareCounter;

// The same work without looking at argument 1.
int BareAdd(lua_State* L) {
    lua_pushnumber(L, g_bareCounter.Add(lua_tonumber(L, 2)));
    return 1;
}

// The same work with the type checked by a registry name lookup.
int CheckedAdd(lua_State* L) {
    auto* counter = *static_cast<Counter**>(luaL_checkudata(L, 1, "bench.Counter"));
    lua_pushnumber(L, counter->Add(lua_tonumber(L, 2)));
    return 1;
}

constexpr int kCallsPerRun = 1000;

// Runs `loop` (a chunk taking the counter and the call count) once per benchmark iteration.
void RunLoop(benchmark::State& benchmarkState, const char* loop) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    luaL_openlibs(L);
    SWIG_Lua_OpenModule(L, bench_definition);
    lua_pushcfunction(L, BareAdd);
    lua_setglobal(L, "BareAdd");
    lua_pushcfunction(L, CheckedAdd);
    lua_setglobal(L, "CheckedAdd");

    auto** checked = static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*)));
    *checked = &g_bareCounter;
    luaL_newmetatable(L, "bench.Counter");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "checkedCounter");

    if (luaL_dostring(L, "counter = Counter()") != 0 || luaL_loadstring(L, loop) != 0) {
        benchmarkState.SkipWithError(lua_tostring(L, -1));
        return;
    }
    const int chunk = lua_gettop(L);
    for (auto _ : benchmarkState) {
        lua_pushvalue(L, chunk);
        lua_pushinteger(L, kCallsPerRun);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            benchmarkState.SkipWithError(lua_tostring(L, -1));
            return;
        }
    }
    benchmarkState.SetItemsProcessed(benchmarkState.iterations() * kCallsPerRun);
}

void BM_BareCall(benchmark::State& state) {
    RunLoop(state, "local n = ... local f, c = BareAdd, counter for i = 1, n do f(c, i) end");
}
BENCHMARK(BM_BareCall);

void BM_TypedMethodCall(benchmark::State& state) {
    RunLoop(state, "local n = ... local c = counter local f = c.Add for i = 1, n do f(c, i) end");
}
BENCHMARK(BM_TypedMethodCall);

void BM_RegistryNameCheckedCall(benchmark::State& state) {
    RunLoop(state, "local n = ... local f, c = CheckedAdd, checkedCounter for i = 1, n do f(c, i) end");
}
BENCHMARK(BM_RegistryNameCheckedCall);

void BM_MethodCallThroughIndex(benchmark::State& state) {
    RunLoop(state, "local n = ... local c = counter for i = 1, n do c:Add(i) end");
}
BENCHMARK(BM_MethodCallThroughIndex);

}  // namespace
