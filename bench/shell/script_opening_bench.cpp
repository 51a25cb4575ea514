// What every clip state of the shell's movies pays (every component and every realised list item makes one):
// opening the engine's script module, then the core module with a full preload table of service modules, into a
// fresh state, against the bare state with its standard libraries and against the engine's module alone. The
// counter "bytes" is the state's script memory once made.

#include "Parvel/ShellScriptModule.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

#include <benchmark/benchmark.h>

namespace {

double StateBytes(lua_State* state) {
    return lua_gc(state, LUA_GCCOUNT, 0) * 1024.0 + lua_gc(state, LUA_GCCOUNTB, 0);
}

int OpenNothing(lua_State*) { return 0; }

// Every service module registered, so the preload table is filled whole; the first openings in the process
// resolve the type tables, which every later state is spared.
void PrepareProcess() {
    for (std::string_view name : Parvel::kServiceScriptModules) Parvel::RegisterServiceScriptModule(name, OpenNothing);
    tarnwell::LuaStatePtr first(tarnwell::NewLuaState());
    luaopen_ondrel(first.get());
    Parvel::InstallShellScriptModules(first.get());
}

template <void (*Open)(lua_State*)>
void BM_State(benchmark::State& state) {
    PrepareProcess();
    double bytes = 0;
    for (auto _ : state) {
        tarnwell::LuaStatePtr script(tarnwell::NewLuaState());
        luaL_openlibs(script.get());
        Open(script.get());
        bytes = StateBytes(script.get());
        benchmark::DoNotOptimize(script.get());
    }
    state.counters["bytes"] = bytes;
}

void Bare(lua_State*) {}
void EngineModule(lua_State* state) { luaopen_ondrel(state); }
void EngineAndCoreModules(lua_State* state) {
    luaopen_ondrel(state);
    Parvel::InstallShellScriptModules(state);
}

BENCHMARK(BM_State<Bare>)->Name("BM_BareState")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_State<EngineModule>)->Name("BM_StateWithEngineModule")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_State<EngineAndCoreModules>)->Name("BM_StateWithEngineAndCoreModules")->Unit(benchmark::kMicrosecond);

}  // namespace
