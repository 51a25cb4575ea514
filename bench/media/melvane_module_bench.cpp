// Opening "melvane_svc" into a fresh state (with its standard libraries) against opening the engine's module
// into one. Goal: the music module within half the engine module's cost. Each opening after the first in the
// process only fills the globals, so both are warmed once.

#include "MelvaneScriptModule.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

#include <benchmark/benchmark.h>

namespace {

template <lua_CFunction Open>
void BM_OpenModule(benchmark::State& state) {
    {
        tarnwell::LuaStatePtr first(tarnwell::NewLuaState());
        Open(first.get());
    }
    for (auto _ : state) {
        tarnwell::LuaStatePtr script(tarnwell::NewLuaState());
        luaL_openlibs(script.get());
        Open(script.get());
        benchmark::DoNotOptimize(script.get());
    }
}
BENCHMARK(BM_OpenModule<luaopen_melvane_svc>)->Name("BM_OpenMelvaneModule")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenModule<luaopen_ondrel>)->Name("BM_OpenEngineModule")->Unit(benchmark::kMicrosecond);

void BM_BareState(benchmark::State& state) {
    for (auto _ : state) {
        tarnwell::LuaStatePtr script(tarnwell::NewLuaState());
        luaL_openlibs(script.get());
        benchmark::DoNotOptimize(script.get());
    }
}
BENCHMARK(BM_BareState)->Unit(benchmark::kMicrosecond);

}  // namespace
