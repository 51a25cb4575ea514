// What "machine_status_svc" costs scripts: reading a value's Value attribute against a script calling a bare
// native function that does the same native read (goal: within 1.5x), and opening the module in a fresh state
// beside the engine's module against opening the engine's module alone (goal: within half of it).

#include "MachineStatus.h"
#include "swig/MachineStatusModule.h"

#include "ondrel/ScriptModule.h"
#include "platform/Registry.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/lua/LuaState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Parvel::Services;

constexpr int kReadsPerRun = 1000;

struct Phone {
    Phone() {
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
        platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume",
                                        platform::DWORD{0x7FFF7FFF});
    }
    CThreadDispatcher dispatcher;
};

Phone& ThePhone() {
    static Phone phone;
    return phone;
}

tarnwell::LuaStatePtr OpenState(bool withMachineStatus) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    luaL_openlibs(state.get());
    luaopen_ondrel(state.get());
    if (withMachineStatus) {
        lua_pushcfunction(state.get(), luaopen_machine_status_svc);
        lua_pushstring(state.get(), "machine_status_svc");
        lua_call(state.get(), 1, 0);
    }
    return state;
}

void Run(lua_State* L, const char* chunk) {
    if (luaL_dostring(L, chunk) != 0) std::abort();
}

MachineStatus* g_status = nullptr;

// The baseline: a script calls a native function that reads the value and pushes the number.
int ReadSystemVolume(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(g_status->SystemVolume.GetValue()));
    return 1;
}

void RunReads(benchmark::State& state, const char* loop) {
    ThePhone();
    MachineStatus status;
    g_status = &status;
    const tarnwell::LuaStatePtr script = OpenState(true);
    lua_register(script.get(), "read", ReadSystemVolume);
    Run(script.get(), "status = MachineStatus() value = status.SystemVolume");
    Run(script.get(), loop);
    lua_getglobal(script.get(), "reads");
    const int reads = lua_gettop(script.get());
    for (auto _ : state) {
        lua_pushvalue(script.get(), reads);
        lua_call(script.get(), 0, 0);
    }
    state.SetItemsProcessed(state.iterations() * kReadsPerRun);
    g_status = nullptr;
}

void BM_ScriptReadsValueAttribute(benchmark::State& state) {
    RunReads(state, "function reads() local v = value for i = 1, 1000 do local x = v.Value end end");
}
BENCHMARK(BM_ScriptReadsValueAttribute);

void BM_ScriptCallsBareNativeRead(benchmark::State& state) {
    RunReads(state, "function reads() local r = read for i = 1, 1000 do local x = r() end end");
}
BENCHMARK(BM_ScriptCallsBareNativeRead);

void BM_OpenEngineModule(benchmark::State& state) {
    ThePhone();
    for (auto _ : state) {
        benchmark::DoNotOptimize(OpenState(false));
    }
}
BENCHMARK(BM_OpenEngineModule);

void BM_OpenEngineAndMachineStatusModules(benchmark::State& state) {
    ThePhone();
    for (auto _ : state) {
        benchmark::DoNotOptimize(OpenState(true));
    }
}
BENCHMARK(BM_OpenEngineAndMachineStatusModules);

}  // namespace
