// Loading from outside in linear time: a movie of 1k, 10k and 100k sibling groups (time and heap bytes per
// object), destroying such a movie once it has been shown (time per object), and [[id]] references expanded
// in texts of 10 KB to 1 MB (time per reference). The per-item figures should stay flat from the smallest to
// the largest size.

#include "kit/DocumentBuilder.h"
#include "kit/MovieHost.h"
#include "kit/ScopedDeviceRoot.h"

#include "ondrel/Locale.h"
#include "ondrel/Movie.h"
#include "platform/DevicePath.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

// A binary movie whose one scene holds `count` groups side by side.
std::u16string WriteSiblingGroups(int count) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Child(u"LibraryManager").Child(u"Library");
    testkit::DocumentNode& children = movie.Child(u"Scene").Child(u"Children");
    for (int i = 0; i < count; ++i) {
        children.Child(u"Object").String(u"Type", u"Group");
    }
    const std::u16string path = u"\\siblings" + platform::Utf8ToUtf16(std::to_string(count)) + u".ondrel";
    if (!builder.WriteBinary(path)) {
        std::abort();
    }
    return path;
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Loads the movie once and keeps the freed heap: the timed loads then reuse memory the process already
// touched, as a running shell does, instead of measuring the machine's first-touch page faults (which are
// linear too, but vary by an order of magnitude on a loaded virtual machine).
void WarmUp(const std::u16string& path) {
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    testkit::MovieHost host;
    if (!host.movie().Load(path.c_str(), u"en-us", false)) {
        std::abort();
    }
}

void BM_LoadSiblingGroups(benchmark::State& state) {
    const testkit::ScopedDeviceRoot root;
    const int count = static_cast<int>(state.range(0));
    const std::u16string path = WriteSiblingGroups(count);
    WarmUp(path);
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<testkit::MovieHost>();
        const std::size_t before = HeapInUse();
        state.ResumeTiming();
        if (!host->movie().Load(path.c_str(), u"en-us", false)) {
            state.SkipWithError("the movie did not load");
            break;
        }
        state.PauseTiming();
        bytes = HeapInUse() - before;
        host.reset();
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(count),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.counters["bytes_per_object"] = static_cast<double>(bytes) / count;
}
BENCHMARK(BM_LoadSiblingGroups)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1);

// Destroying a shown movie of `count` sibling groups: every group leaves the scene's display list and is
// unloaded and freed.
void BM_DestroySiblingGroups(benchmark::State& state) {
    const testkit::ScopedDeviceRoot root;
    const int count = static_cast<int>(state.range(0));
    const std::u16string path = WriteSiblingGroups(count);
    WarmUp(path);
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<testkit::MovieHost>();
        if (!host->movie().Load(path.c_str(), u"en-us", false)) {
            state.SkipWithError("the movie did not load");
            break;
        }
        host->StepAfterFrames(1);
        state.ResumeTiming();
        host.reset();
    }
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(count),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroySiblingGroups)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1);

// A text of `count` references "[[x]]", 10 bytes each, and a locale that knows x.
void BM_ProcessStringReferences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::u16string units;
    for (int i = 0; i < count; ++i) {
        units += u"[[x]]";
    }
    const Bstrlib::BString text(units.data(), static_cast<std::int32_t>(units.size()));
    ondrel::Locale locale;
    locale.AddString(u"x", u"y");
    for (auto _ : state) {
        benchmark::DoNotOptimize(locale.ProcessString(text));
    }
    state.counters["per_reference"] = benchmark::Counter(static_cast<double>(count),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProcessStringReferences)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
