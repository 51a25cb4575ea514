// Flinging a sequential list with group headers (a header every ten items) of 1k, 10k and 100k items: the
// layout and the generator touch only the window's ends, so the cost of a pass, the entries made per pass and
// the peak of live entries must not grow with the list. Each fling jumps to a spread-out position, applies a
// momentum of 40 units a pass and runs passes, with a frame of clean-up each, until the list rests. The jump
// (which resets the generator and so empties its pools) is not timed; entries made are counted during flings.

#include "kit/FakeClock.h"
#include "kit/ListDoubles.h"
#include "ondrel/lists/SequentialItemGeneratorBase.h"
#include "ondrel/lists/SequentialLayout.h"
#include "ondrel/lists/VectorNotify.h"

#include <benchmark/benchmark.h>

#include <boost/intrusive_ptr.hpp>

#include <algorithm>
#include <cstdint>

namespace {

class CountedSequentialGenerator : public ondrel::SequentialItemGeneratorBase<int> {
public:
    using SequentialItemGeneratorBase::SequentialItemGeneratorBase;
    tarnwell::SwigScriptObject GetScriptObject() override { return {}; }

    testkit::ItemCounter items;

protected:
    bool CanCreateHeaders() override { return true; }
    ondrel::IListItem* CreateItem(const int&) override { return new testkit::CountedItem(items); }
    ondrel::IListItem* CreateHeader(const int&) override { return new testkit::CountedItem(items); }
};

struct FlingRig {
    explicit FlingRig(std::uint32_t size) : numbers(new ondrel::VectorNotify<int>()), generator(nullptr) {
        for (std::uint32_t i = 0; i < size; ++i) {
            numbers->push_back(static_cast<int>(i));
        }
        generator.SetCollection(numbers.get());
        generator.SetNativeGroupFunction([](const int& data, const int& previous) { return data / 10 != previous / 10; });
        generator.SetRecycleItems(true);
        generator.SetRecycleHeaders(true);
        host.viewport = ondrel::Vector3F(480.0f, 600.0f, 0.0f);
        generator.Initialize(&host, nullptr, nullptr);
        layout.SetItemSize(ondrel::Vector3F(0.0f, 80.0f, 0.0f));
        layout.SetHeaderSize(ondrel::Vector3F(0.0f, 30.0f, 0.0f));
        layout.Initialize(&generator, &host);
    }
    ~FlingRig() {
        layout.Finalize();
        generator.Finalize();
    }
    FlingRig(const FlingRig&) = delete;
    FlingRig& operator=(const FlingRig&) = delete;

    // One pass with its frame: the layout arranges, the clock moves a frame on and queued clean-up runs.
    void Pass() {
        layout.Arrange();
        clock.AdvanceMilliseconds(33);
        host.RunFrame();
        peakLive = std::max(peakLive, generator.items.live);
    }

    testkit::FakeClock clock;
    testkit::FakeItemHost host;
    boost::intrusive_ptr<ondrel::VectorNotify<int>> numbers;
    CountedSequentialGenerator generator;
    ondrel::SequentialLayout layout;
    int peakLive = 0;
};

void BM_Fling(benchmark::State& state) {
    const auto size = static_cast<std::uint32_t>(state.range(0));
    FlingRig rig(size);
    std::int64_t passes = 0;
    std::int64_t fling = 0;
    std::int64_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.layout.JumpToIndex(static_cast<std::int32_t>((fling++ * 7919) % (size - 100)));
        rig.Pass();
        rig.layout.ApplyMomentum(ondrel::Vector3F(0.0f, 40.0f, 0.0f));
        const int created = rig.generator.items.created;
        state.ResumeTiming();
        while (rig.layout.IsLayoutDirty()) {
            rig.Pass();
            ++passes;
        }
        made += rig.generator.items.created - created;
    }
    state.counters["passes"] = benchmark::Counter(static_cast<double>(passes));
    state.counters["per_pass"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["made_per_pass"] =
        static_cast<double>(made) / static_cast<double>(std::max<std::int64_t>(passes, 1));
    state.counters["peak_live"] = rig.peakLive;
}
BENCHMARK(BM_Fling)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
