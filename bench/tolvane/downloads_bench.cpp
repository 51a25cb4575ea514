// What the downloads wrapper adds to a call into the library: a bound member (UpdateNow, through the wrapper's
// binding and its constructed-object check) against a direct call through the loaded symbol on the same object
// (goal: within 1.5x). The library is our own test plugin.

#include "TolvaneDownloadsWrapper.h"

#include "kit/PluginFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Parvel::Operators::Tolvane;

constexpr char16_t kLibrary[] = u"TolvaneDownloads.DLL";

struct Plugin {
    Plugin() { folder.Install(PARVEL_TEST_PLUGINS, "tolvane_downloads.so", "tolvane_downloads.so"); }
    testkit::PluginFolder folder;
};

Plugin& ThePlugin() {
    static Plugin plugin;
    return plugin;
}

// The plugin records every call; its journal is emptied after each one, on both sides alike.
void ClearJournal() {
    static const auto clear = testkit::PluginExport<void (*)()>(kLibrary, "TestPlugin_ClearJournal");
    clear();
}

void BM_BoundMemberCall(benchmark::State& state) {
    ThePlugin();
    TolvaneDownloadsWrapper wrapper;
    for (auto _ : state) {
        benchmark::DoNotOptimize(wrapper.UpdateNow());
        ClearJournal();
    }
}
BENCHMARK(BM_BoundMemberCall);

void BM_DirectCallThroughTheSymbol(benchmark::State& state) {
    ThePlugin();
    const auto construct = testkit::PluginExport<TolvaneDownloadsConstruct>(kLibrary, contract::kConstruct);
    const auto updateNow = testkit::PluginExport<TolvaneDownloadsAnswer>(kLibrary, contract::kUpdateNow);
    if (construct == nullptr || updateNow == nullptr) std::abort();
    auto* object = static_cast<TolvaneDownloads*>(std::calloc(1, sizeof(TolvaneDownloads)));
    construct(object);
    for (auto _ : state) {
        benchmark::DoNotOptimize(updateNow(object));
        ClearJournal();
    }
    object->table->deletingDestructor(object, contract::kReleaseStorage);
}
BENCHMARK(BM_DirectCallThroughTheSymbol);

}  // namespace
