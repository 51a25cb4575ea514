// Opening the engine's script module into a fresh state, as every clip state (so every realised list item)
// does, against making the bare state with its standard libraries. Goal: within 2x of the bare state, in time
// and in memory. The counter "bytes" is the state's script memory once made.

#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

#include <benchmark/benchmark.h>

namespace {

double StateBytes(lua_State* state) {
    return lua_gc(state, LUA_GCCOUNT, 0) * 1024.0 + lua_gc(state, LUA_GCCOUNTB, 0);
}

void BM_BareState(benchmark::State& state) {
    double bytes = 0;
    for (auto _ : state) {
        tarnwell::LuaStatePtr script(tarnwell::NewLuaState());
        luaL_openlibs(script.get());
        bytes = StateBytes(script.get());
        benchmark::DoNotOptimize(script.get());
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_BareState)->Unit(benchmark::kMicrosecond);

void BM_StateWithModule(benchmark::State& state) {
    // The first opening in the process resolves the type table; every later one only fills the globals.
    {
        tarnwell::LuaStatePtr first(tarnwell::NewLuaState());
        luaopen_ondrel(first.get());
    }
    double bytes = 0;
    for (auto _ : state) {
        tarnwell::LuaStatePtr script(tarnwell::NewLuaState());
        luaL_openlibs(script.get());
        luaopen_ondrel(script.get());
        bytes = StateBytes(script.get());
        benchmark::DoNotOptimize(script.get());
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_StateWithModule)->Unit(benchmark::kMicrosecond);

}  // namespace
