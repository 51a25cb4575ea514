// What the machine status costs against the registry underneath it: an item's GetValue against a bare read of
// the same value through an open RegistryKey (goal: within 1.5x), and building and destroying a whole
// MachineStatus, as every watcher rule does for one or two reads (goal: within 200 bare reads).

#include "MachineStatus.h"

#include "Registry/RegistryKey.h"
#include "platform/Registry.h"
#include "tarnwell/ThreadDispatcher.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Parvel::Services;

// A main dispatcher (the items take client ids from it) and the value read by both sides.
struct Phone {
    Phone() {
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
        platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume",
                                        platform::DWORD{0x7FFF7FFF});
    }
    ~Phone() { CThreadDispatcher::UnregisterMainDispatcher(); }
    CThreadDispatcher dispatcher;
};

Phone& ThePhone() {
    static Phone phone;
    return phone;
}

void BM_BareRegistryKeyRead(benchmark::State& state) {
    ThePhone();
    RegistryKey key(platform::HKEY_CURRENT_USER, u"ControlPanel\\Volume");
    const Bstrlib::BString name(u"Volume");
    for (auto _ : state) {
        platform::DWORD value = 0;
        benchmark::DoNotOptimize(key.GetDWORDValue(name, value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_BareRegistryKeyRead);

void BM_ItemGetValue(benchmark::State& state) {
    ThePhone();
    MachineStatus status;
    for (auto _ : state) {
        benchmark::DoNotOptimize(status.SystemVolume.GetValue());
    }
}
BENCHMARK(BM_ItemGetValue);

void BM_BuildAndDestroyMachineStatus(benchmark::State& state) {
    ThePhone();
    for (auto _ : state) {
        MachineStatus status;
        benchmark::DoNotOptimize(&status);
    }
}
BENCHMARK(BM_BuildAndDestroyMachineStatus);

}  // namespace
