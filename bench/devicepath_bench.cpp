// Mapping device paths to host paths (platform::HostPath), the file layer's step before every open: a name that
// exists as written (the common case), one written in another case, one about to be created, and one reached
// through a link that stays under the root (the slow check of links).

#include "platform/DevicePath.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Root {
    Root() {
        std::string pattern = (fs::temp_directory_path() / "parvel-devicepath-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        fs::create_directories(path / "Application Data/Orvo/databases");
        std::ofstream(path / "Application Data/Orvo/databases/forecast_cache.db") << "x";
        fs::create_directory_symlink(path / "Application Data", path / "Data");
        platform::SetDeviceRoot(path);
    }
    ~Root() {
        platform::SetDeviceRoot({});
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

void Map(benchmark::State& state, const char16_t* devicePath) {
    static Root root;
    for (auto _ : state) {
        auto host = platform::HostPath(devicePath);
        if (!host) std::abort();
        benchmark::DoNotOptimize(host);
    }
}

void BM_HostPathExisting(benchmark::State& state) {
    Map(state, u"\\Application Data\\Orvo\\databases\\forecast_cache.db");
}
void BM_HostPathOtherCase(benchmark::State& state) {
    Map(state, u"\\application data\\orvo\\DATABASES\\forecast_cache.db");
}
void BM_HostPathNew(benchmark::State& state) { Map(state, u"\\Application Data\\Orvo\\databases\\new.db"); }
void BM_HostPathThroughLink(benchmark::State& state) { Map(state, u"\\Data\\Orvo\\databases\\forecast_cache.db"); }

BENCHMARK(BM_HostPathExisting);
BENCHMARK(BM_HostPathOtherCase);
BENCHMARK(BM_HostPathNew);
BENCHMARK(BM_HostPathThroughLink);

}  // namespace
