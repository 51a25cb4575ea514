// The item generator's costs against the length of the list (1k, 10k, 100k items), which must not matter:
// realizing a window of 20 items, virtualising it, one clean-up pass destroying it into the pool, a scrolling
// pass (one item in, one out, one frame of clean-up), and collection changes (push_back, insert at 0, remove
// at 0) with a window of 20 realized items in the middle of the list.

#include "kit/FakeClock.h"
#include "kit/ListDoubles.h"

#include "ondrel/lists/VectorNotify.h"

#include <benchmark/benchmark.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>

namespace {

constexpr std::uint32_t kWindow = 20;

using Generator = testkit::CountedGenerator<int>;

// A list of `size` numbers on a fake host and clock, with a generator that recycles its items.
struct ListRig {
    explicit ListRig(std::uint32_t size) : numbers(new ondrel::VectorNotify<int>()) {
        for (std::uint32_t i = 0; i < size; ++i) {
            numbers->push_back(static_cast<int>(i));
        }
        generator = std::make_unique<Generator>(numbers.get());
        generator->SetRecycleItems(true);
        int tag = 0;
        generator->Initialize(&host, reinterpret_cast<ondrel::Platform*>(&tag), reinterpret_cast<ondrel::Library*>(&tag));
    }
    ~ListRig() {
        generator->Reset();
        generator->Finalize();
    }
    ListRig(const ListRig&) = delete;
    ListRig& operator=(const ListRig&) = delete;

    // Window positions spread over the whole list.
    std::uint32_t Position(std::int64_t iteration) const {
        return static_cast<std::uint32_t>((iteration * 7919) % (numbers->GetCount() - kWindow));
    }

    // Runs frames, the clock moving past the idle delay, until no clean-up is queued.
    void Settle() {
        while (host.Queued() != 0) {
            clock.AdvanceMilliseconds(1001);
            host.RunFrame();
        }
    }

    testkit::FakeClock clock;
    testkit::FakeItemHost host;
    boost::intrusive_ptr<ondrel::VectorNotify<int>> numbers;
    std::unique_ptr<Generator> generator;
};

void BM_RealizeWindow(benchmark::State& state) {
    ListRig rig(static_cast<std::uint32_t>(state.range(0)));
    std::int64_t iteration = 0;
    for (auto _ : state) {
        rig.generator->RealizeItems(rig.Position(iteration++), kWindow);
        state.PauseTiming();
        rig.generator->VirtualizeItemsFrom(0);
        rig.Settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWindow);
}

void BM_VirtualizeWindow(benchmark::State& state) {
    ListRig rig(static_cast<std::uint32_t>(state.range(0)));
    std::int64_t iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::uint32_t first = rig.Position(iteration++);
        rig.generator->RealizeItems(first, kWindow);
        state.ResumeTiming();
        rig.generator->VirtualizeItemsBefore(first + kWindow / 2);
        rig.generator->VirtualizeItemsFrom(first + kWindow / 2);
        state.PauseTiming();
        rig.Settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWindow);
}

void BM_CleanupPass(benchmark::State& state) {
    ListRig rig(static_cast<std::uint32_t>(state.range(0)));
    std::int64_t iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.generator->RealizeItems(rig.Position(iteration++), kWindow);
        rig.generator->VirtualizeItemsFrom(0);
        rig.clock.AdvanceMilliseconds(1001);
        state.ResumeTiming();
        rig.host.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * kWindow);
}

// One pass of a steady scroll: the next item comes in, the first one leaves, one frame of 33 ms runs its
// requests. Reports the items made per pass.
void BM_ScrollPass(benchmark::State& state) {
    ListRig rig(static_cast<std::uint32_t>(state.range(0)));
    const std::uint32_t end = rig.numbers->GetCount();
    std::uint32_t first = 0;
    rig.generator->RealizeItems(first, kWindow);
    const int madeBefore = rig.generator->items.created;
    for (auto _ : state) {
        if (first + kWindow == end) {
            state.PauseTiming();
            rig.generator->VirtualizeItemsFrom(0);
            rig.Settle();
            first = 0;
            rig.generator->RealizeItems(first, kWindow);
            state.ResumeTiming();
        }
        rig.generator->RealizeItem(first + kWindow, nullptr);
        rig.generator->VirtualizeItemsBefore(first);
        ++first;
        rig.clock.AdvanceMilliseconds(33);
        rig.host.RunFrame();
    }
    state.counters["made/pass"] = benchmark::Counter(static_cast<double>(rig.generator->items.created - madeBefore) /
                                                     static_cast<double>(state.iterations()));
}

enum Change { kPushBack, kInsertFront, kRemoveFront };

// 10,000 changes of one kind with a realized window in the middle of the list.
void BM_CollectionChanges(benchmark::State& state) {
    constexpr int kChanges = 10000;
    const auto size = static_cast<std::uint32_t>(state.range(0));
    const auto change = static_cast<Change>(state.range(1));
    ListRig rig(size);
    rig.generator->RealizeItems(size / 2, kWindow);
    for (auto _ : state) {
        // Each round leaves the list as it found it; the undoing is not timed.
        if (change == kRemoveFront) {
            state.PauseTiming();
            for (int i = 0; i < kChanges; ++i) {
                rig.numbers->insert(0, i);
            }
            state.ResumeTiming();
        }
        for (int i = 0; i < kChanges; ++i) {
            switch (change) {
                case kPushBack: rig.numbers->push_back(i); break;
                case kInsertFront: rig.numbers->insert(0, i); break;
                case kRemoveFront: rig.numbers->remove(0); break;
            }
        }
        if (change != kRemoveFront) {
            state.PauseTiming();
            for (int i = 0; i < kChanges; ++i) {
                if (change == kPushBack) {
                    rig.numbers->pop_back();
                } else {
                    rig.numbers->remove(0);
                }
            }
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kChanges);
    state.SetLabel(change == kPushBack ? "push_back" : change == kInsertFront ? "insert(0)" : "remove(0)");
}

}  // namespace

BENCHMARK(BM_RealizeWindow)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_VirtualizeWindow)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_CleanupPass)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ScrollPass)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_CollectionChanges)->ArgsProduct({{1000, 10000, 100000}, {kPushBack, kInsertFront, kRemoveFront}});
