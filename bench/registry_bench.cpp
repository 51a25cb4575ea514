// Costs of the registry: value reads (with and without opening the key each time), writes that change a
// value or not, writes that a watcher observes, and flushing a hive to its file.

#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace platform;

namespace {

constexpr const char16_t* kKey = u"Software\\Orvo\\Quinset\\Parvel";

// prefix followed by the decimal number.
std::u16string Numbered(const char16_t* prefix, DWORD number) {
    std::u16string name = prefix;
    for (const char digit : std::to_string(number)) name += static_cast<char16_t>(digit);
    return name;
}

// A memory-only registry holding one DWORD value and a few neighbours.
void PrepareRegistry() {
    ResetRegistry();
    for (DWORD i = 0; i < 16; ++i) {
        SimulateRegistryWrite(HKEY_LOCAL_MACHINE, kKey, Numbered(u"Neighbour", i), i);
    }
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, kKey, u"MicroIconDuration", DWORD{4});
}

void OpenQueryClose(benchmark::State& state) {
    PrepareRegistry();
    for (auto _ : state) {
        HKEY key = nullptr;
        DWORD value = 0, size = sizeof value;
        RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, &key);
        RegQueryValueEx(key, u"MicroIconDuration", nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        benchmark::DoNotOptimize(value);
    }
    ResetRegistry();
}
BENCHMARK(OpenQueryClose);

void QueryOnOpenKey(benchmark::State& state) {
    PrepareRegistry();
    HKEY key = nullptr;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, &key);
    for (auto _ : state) {
        DWORD value = 0, size = sizeof value;
        RegQueryValueEx(key, u"MicroIconDuration", nullptr, reinterpret_cast<BYTE*>(&value), &size);
        benchmark::DoNotOptimize(value);
    }
    RegCloseKey(key);
    ResetRegistry();
}
BENCHMARK(QueryOnOpenKey);

void GetDwordHelper(benchmark::State& state) {
    PrepareRegistry();
    for (auto _ : state) {
        DWORD value = 0;
        RegistryGetDWORD(HKEY_LOCAL_MACHINE, kKey, u"MicroIconDuration", &value);
        benchmark::DoNotOptimize(value);
    }
    ResetRegistry();
}
BENCHMARK(GetDwordHelper);

// Arg 0: every write changes the value; arg 1: every write repeats it (nobody is notified).
void WriteOnOpenKey(benchmark::State& state) {
    PrepareRegistry();
    HKEY key = nullptr;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, &key);
    const bool identical = state.range(0) == 1;
    DWORD value = 0;
    for (auto _ : state) {
        if (!identical) ++value;
        RegSetValueEx(key, u"MicroIconDuration", REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(key);
    ResetRegistry();
}
BENCHMARK(WriteOnOpenKey)->Arg(0)->Arg(1);

void IgnoreChange(HREGNOTIFY, DWORD_PTR, const BYTE*, UINT) {}

// Changing writes of a watched value, including the delivery of every notification.
void WriteWatchedValue(benchmark::State& state) {
    PrepareRegistry();
    HREGNOTIFY watch = nullptr;
    RegistryNotifyCallback(HKEY_LOCAL_MACHINE, kKey, u"MicroIconDuration", &IgnoreChange, 0, &watch);
    DWORD value = 0;
    for (auto _ : state) RegistrySetDWORD(HKEY_LOCAL_MACHINE, kKey, u"MicroIconDuration", ++value);
    WaitForRegistryNotifications();
    RegistryCloseNotification(watch);
    ResetRegistry();
}
BENCHMARK(WriteWatchedValue);

// Flushing a hive of range(0) values to its file (serialise, write, sync, rename).
void FlushHive(benchmark::State& state) {
    ResetRegistry();
    std::string folder = (std::filesystem::temp_directory_path() / "parvel-registry-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    SetRegistryFolder(folder);
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel", &key, nullptr);
    for (DWORD i = 0; i < state.range(0); ++i) {
        RegSetValueEx(key, Numbered(u"Setting", i).c_str(), REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
    }
    for (auto _ : state) RegFlushKey(key);
    RegCloseKey(key);
    ResetRegistry();
    std::filesystem::remove_all(folder);
}
BENCHMARK(FlushHive)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
