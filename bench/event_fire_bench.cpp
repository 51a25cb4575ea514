// Cost of firing a script event: an event with 1, 10 and 100 script listeners, against calling one
// script function from native code directly and against a bare native function call, in one run.
// The counter "per_listener" is the time of one listener call.

#include "tarnwell/event.h"
#include "tarnwell/lua/LuaState.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdint>
#include <vector>

namespace {

const char* const kListener = "local total = 0\nreturn function(x) total = total + x end";

tarnwell::LuaStatePtr NewState() {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    luaL_openlibs(state.get());
    return state;
}

void PerListener(benchmark::State& state, std::int64_t listenerCount) {
    state.counters["per_listener"] = benchmark::Counter(
        static_cast<double>(state.iterations() * listenerCount),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FireScriptListeners(benchmark::State& state) {
    const tarnwell::LuaStatePtr lua = NewState();
    lua_State* const L = lua.get();
    tarnwell::event<int> event;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        luaL_dostring(L, kListener);  // a new function each time: separate listeners
        event.connect(tarnwell::LuaObjectRef(L, -1));
        lua_pop(L, 1);
    }
    for (auto _ : state) {
        event.Invoke(1);
    }
    PerListener(state, state.range(0));
}
BENCHMARK(BM_FireScriptListeners)->Arg(1)->Arg(10)->Arg(100);

// The same script function called from native code without an event: push, protected call.
void BM_BareScriptCall(benchmark::State& state) {
    const tarnwell::LuaStatePtr lua = NewState();
    lua_State* const L = lua.get();
    luaL_dostring(L, kListener);
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, function);
        lua_pushnumber(L, 1);
        lua_pcall(L, 1, 0, 0);
    }
    PerListener(state, 1);
}
BENCHMARK(BM_BareScriptCall);

int total = 0;
void NativeListener(int x) { total += x; }

// A bare native function call through a pointer, the floor of every listener call.
void BM_BareCFunctionCall(benchmark::State& state) {
    void (*volatile function)(int) = &NativeListener;
    for (auto _ : state) {
        function(1);
    }
    benchmark::DoNotOptimize(total);
    PerListener(state, 1);
}
BENCHMARK(BM_BareCFunctionCall);

// An event with native listeners, for the cost of the event machinery alone.
void BM_FireNativeListeners(benchmark::State& state) {
    tarnwell::event<int> event;
    struct Counter {
        void Add(int x) { sum += x; }
        int sum = 0;
    };
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (Counter& counter : counters) {
        event.Connect(&counter, &Counter::Add);
    }
    for (auto _ : state) {
        event.Invoke(1);
    }
    benchmark::DoNotOptimize(counters.front().sum);
    PerListener(state, state.range(0));
}
BENCHMARK(BM_FireNativeListeners)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
