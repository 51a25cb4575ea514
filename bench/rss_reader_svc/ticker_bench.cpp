// What a ticker poll costs beyond its parts: the sibling library's fetch with its event to one script listener
// (decode, traces, timer update, the forwarded event) against the bare decode of the same entry plus one script
// event with one argument (goal: within 2x). The library is our own test plugin; debug lines go nowhere.

#include "EntryRecords.h"
#include "RSSReaderBase.h"
#include "RSSReaderScriptModule.h"

#include "kit/PluginFolder.h"

#include "ondrel/ScriptModule.h"

#include "platform/DebugOutput.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/swig/Types.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace Orvo::Services::RSSReader;

// Times a fetch by a reader that a Lua chunk creates, up to its script listener, and then the
// decode of the same bytes with one event fired by hand. Both benchmarks call ThePhone first, so
// the plugin is installed and the entry filled before any script runs. Each then gets its own Lua
// state from OpenState, whose listener counts its calls in the global seen.
struct Phone {
    Phone() {
        platform::DiscardDebugOutput();
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
        folder.Install(PARVEL_TEST_PLUGINS, "drosk_ticker.so", "drosk_ticker.so");
        entry.fill(0);
        // Neither copy brings a terminator; the zero fill supplies it, at byte 518 after the 8
        // letters from 510 and at 797 after the 32 from 765.
        std::memcpy(entry.data() + 510, "Headline", 8);
        std::memcpy(entry.data() + 765, "A summary of the news of the day", 32);
        setEntry = testkit::PluginExport<void (*)(const unsigned char*, std::size_t)>(u"viredazivizu.dll",
                                                                                     "TestTicker_SetEntry");
        if (setEntry == nullptr) std::abort();
    }
    CThreadDispatcher dispatcher;
    testkit::PluginFolder folder;
    DroskEntryBuffer entry{};
    void (*setEntry)(const unsigned char*, std::size_t) = nullptr;
};

Phone& ThePhone() {
    // Built on the first call and kept until exit, so the dispatcher registered by address
    // outlives every run.
    static Phone phone;
    return phone;
}

void Run(lua_State* L, const char* chunk) {
    if (luaL_dostring(L, chunk) != 0) {
        std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
        std::abort();
    }
}

tarnwell::LuaStatePtr OpenState() {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    luaL_openlibs(state.get());
    luaopen_ondrel(state.get());
    lua_pushcfunction(state.get(), luaopen_RSSReader_svc);
    lua_call(state.get(), 0, 0);
    Run(state.get(), "seen = 0 function listener(info) seen = seen + 1 end");
    return state;
}

void BM_FetchWithItsEvent(benchmark::State& state) {
    Phone& phone = ThePhone();
    const tarnwell::LuaStatePtr lua = OpenState();
    Run(lua.get(),
        "reader = RSSReader_API_Drosk() assert(reader:Init()) reader.onMessageInfoChange:connect(listener) "
        "reader:Start()");
    lua_getglobal(lua.get(), "reader");
    // A borrowed pointer: the global reader keeps the proxy reachable after the pop, until the
    // last chunk clears it.
    auto* reader = static_cast<RSSReaderBase<RSSReader_API>*>(SWIG_Lua_ToProxy(lua.get(), -1)->ptr);
    lua_pop(lua.get(), 1);
    for (auto _ : state) {
        phone.setEntry(phone.entry.data(), phone.entry.size());
        reader->source.Fetch();
    }
    // Aborts if no fetch reached the listener, since the timing would then mean nothing.
    Run(lua.get(), "assert(seen > 0) reader:Stop() reader = nil collectgarbage()");
}
BENCHMARK(BM_FetchWithItsEvent);

void BM_BareDecodeAndOneScriptEvent(benchmark::State& state) {
    Phone& phone = ThePhone();
    const tarnwell::LuaStatePtr lua = OpenState();
    tarnwell::LuaEvent<SharedRSSInfo> event;
    lua_getglobal(lua.get(), "listener");
    // Being declared after lua, event is destroyed first, while the state holding its listener
    // still exists.
    event.connect(tarnwell::LuaObjectRef(lua.get(), -1));
    lua_pop(lua.get(), 1);
    // One record serves all iterations, so its allocation stays out of the timing.
    const auto info = std::make_shared<RSSInfo>();
    DroskEntryBuffer buffer{};
    for (auto _ : state) {
        std::memcpy(buffer.data(), phone.entry.data(), buffer.size());
        const DroskEntry entry = DecodeDroskEntry(buffer);
        info->strTitle = entry.title;
        info->strDescription = entry.summary;
        info->strImagePath = entry.imagePath;
        event.Invoke(info);
    }
}
BENCHMARK(BM_BareDecodeAndOneScriptEvent);

}  // namespace
