// Costs of the registry: value reads (with and without opening the key each time), writes that change a
// value or not, writes that a watcher observes, flushing a hive to its file, and loading one from its file
// against merely reading that file and splitting its lines.

#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// A folder holding a hive file of 10,000 values (1,000 keys of ten values of the usual kinds) as our writer
// writes it; removed with the object.
class TenThousandValueHive {
public:
    TenThousandValueHive() {
        folder_ = (std::filesystem::temp_directory_path() / "parvel-hive-bench-XXXXXX").string();
        if (!::mkdtemp(folder_.data())) return;
        ResetRegistry();
        SetRegistryFolder(folder_);
        for (DWORD k = 0; k < 1000; ++k) {
            const std::u16string key = Numbered(u"Software\\Orvo\\Parvel\\Page", k);
            for (DWORD v = 0; v < 4; ++v) SimulateRegistryWrite(HKEY_CURRENT_USER, key, Numbered(u"Count", v), k * v);
            for (DWORD v = 0; v < 4; ++v) {
                SimulateRegistryWrite(HKEY_CURRENT_USER, key, Numbered(u"Title", v), Numbered(u"\\Windows\\Page ", k));
            }
            SimulateRegistryWrite(HKEY_CURRENT_USER, key, u"Layout", REG_BINARY, std::vector<BYTE>(24, BYTE{0x5A}));
            SimulateRegistryWrite(HKEY_CURRENT_USER, key, u"", u"page");
        }
        SaveRegistry();
        ResetRegistry();
    }
    ~TenThousandValueHive() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    bool ok() const { return std::filesystem::exists(file()); }
    std::filesystem::path folder() const { return folder_; }
    std::filesystem::path file() const { return std::filesystem::path(folder_) / "HKEY_CURRENT_USER.reg"; }

private:
    std::string folder_;
};

// The least any reader of the file does: read it and split it into lines. Not inlined, so that an instruction
// count (valgrind --tool=callgrind --toggle-collect=ReadAndSplitLines) finds it as one function.
[[gnu::noinline]] std::vector<std::string> ReadAndSplitLines(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(std::move(line));
    return lines;
}

void ReadAndSplitHiveLines(benchmark::State& state) {
    const TenThousandValueHive hive;
    if (!hive.ok()) return state.SkipWithError("no hive file");
    for (auto _ : state) {
        const std::vector<std::string> lines = ReadAndSplitLines(hive.file());
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(hive.file()));
}
BENCHMARK(ReadAndSplitHiveLines)->Unit(benchmark::kMicrosecond);

// Loading the same file into the hive: decoding, parsing every line, building the keys and values (counted as
// the instructions of HiveStore::SetFolder).
void LoadHiveOfTenThousandValues(benchmark::State& state) {
    const TenThousandValueHive hive;
    if (!hive.ok()) return state.SkipWithError("no hive file");
    for (auto _ : state) {
        SetRegistryFolder(hive.folder());
        // Freeing the hive loaded last is no part of loading.
        state.PauseTiming();
        ResetRegistry();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadHiveOfTenThousandValues)->Unit(benchmark::kMicrosecond);

}  // namespace
