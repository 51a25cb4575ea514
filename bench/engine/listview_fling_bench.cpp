// Flinging tile, path and sequential lists of 1k, 10k and 100k counted items in a 480 × 600 viewport: the
// layouts realize only the rows (or entries) that meet the viewport and the generators clean up behind them,
// so the cost of a frame and the peak of live items must not grow with the list. Each fling jumps to a
// spread-out position (not timed), applies a momentum of 40 units a pass and runs frames (a layout pass, the
// clock a frame on, the queued clean-up) until the list rests. Counters: frames, time per frame, items made
// per frame and the peak of live items.
//
// BM_Recycling scrolls a tile list steadily (one 600-unit page every 30 frames, as a drag does) with recycling
// on and reports the items made after 2 pages and after 100: with the pool working they are equal.

#include "kit/FakeClock.h"
#include "kit/ListDoubles.h"
#include "ondrel/lists/ItemGeneratorBase.h"
#include "ondrel/lists/PathLayout.h"
#include "ondrel/lists/SequentialItemGeneratorBase.h"
#include "ondrel/lists/SequentialLayout.h"
#include "ondrel/lists/TileLayout.h"
#include "ondrel/lists/VectorNotify.h"

#include <benchmark/benchmark.h>

#include <boost/intrusive_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using ondrel::Vector3F;

class TileItems : public ondrel::ItemGeneratorBase<int> {
public:
    using ItemGeneratorBase::ItemGeneratorBase;
    tarnwell::SwigScriptObject GetScriptObject() override { return {}; }
    ondrel::IListItem* CreateItem() override { return new testkit::CountedItem(items); }

    testkit::ItemCounter items;
};

class SequentialItems : public ondrel::SequentialItemGeneratorBase<int> {
public:
    using SequentialItemGeneratorBase::SequentialItemGeneratorBase;
    tarnwell::SwigScriptObject GetScriptObject() override { return {}; }

    testkit::ItemCounter items;

protected:
    ondrel::IListItem* CreateItem(const int&) override { return new testkit::CountedItem(items); }
};

// A gentle arc: items bend right the further down the viewport they stand, and glide there.
struct Arc {
    void Position(std::int32_t, Vector3F position, Vector3F point, ondrel::OutVector3F* value,
                  ondrel::OutBool* handled) {
        position.x += 60.0f * std::sin(point.y * 3.0f);
        value->Set(nullptr, position);
        handled->Set(nullptr, true);
    }
};

boost::intrusive_ptr<ondrel::VectorNotify<int>> Numbers(std::uint32_t size) {
    boost::intrusive_ptr<ondrel::VectorNotify<int>> numbers(new ondrel::VectorNotify<int>());
    for (std::uint32_t i = 0; i < size; ++i) {
        numbers->push_back(static_cast<int>(i));
    }
    return numbers;
}

enum class Kind { Tile, Path, Sequential };

// One list of one kind on a fake host, stepped frame by frame on a fake clock.
class Rig {
public:
    Rig(Kind kind, std::uint32_t size) : kind_(kind), numbers_(Numbers(size)) {
        host_.viewport = Vector3F(480.0f, 600.0f, 0.0f);
        if (kind == Kind::Sequential) {
            sequential_ = std::make_unique<SequentialItems>(nullptr);
            sequential_->SetCollection(numbers_.get());
            sequential_->SetRecycleItems(true);
            sequential_->Initialize(&host_, nullptr, nullptr);
            sequentialLayout_.SetItemSize(Vector3F(0.0f, 100.0f, 0.0f));
            sequentialLayout_.Initialize(sequential_.get(), &host_);
            return;
        }
        tiles_ = std::make_unique<TileItems>(numbers_.get());
        tiles_->SetRecycleItems(true);
        tiles_->Initialize(&host_, nullptr, nullptr);
        if (kind == Kind::Path) {
            auto* path = new ondrel::PathLayout();
            path->SetUsePositionPath(true);
            path->ExtendGetPositionAtPoint.Connect(&arc_, &Arc::Position);
            tileLayout_.reset(path);
        } else {
            tileLayout_ = std::make_unique<ondrel::TileLayout>();
        }
        tileLayout_->SetItemSize(Vector3F(160.0f, 100.0f, 0.0f));
        tileLayout_->Initialize(tiles_.get(), &host_);
    }
    ~Rig() {
        if (kind_ == Kind::Sequential) {
            sequentialLayout_.Finalize();
            sequential_->Finalize();
        } else {
            tileLayout_->Finalize();
            tiles_->Finalize();
        }
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    ondrel::ILayout& Layout() {
        return kind_ == Kind::Sequential ? static_cast<ondrel::ILayout&>(sequentialLayout_) : *tileLayout_;
    }
    bool Dirty() {
        return kind_ == Kind::Sequential ? sequentialLayout_.IsLayoutDirty() : tileLayout_->IsLayoutDirty();
    }
    testkit::ItemCounter& Items() { return kind_ == Kind::Sequential ? sequential_->items : tiles_->items; }

    // One frame: the layout arranges, the clock moves a frame on and queued clean-up runs.
    void Frame() {
        Layout().Arrange();
        clock_.AdvanceMilliseconds(33);
        host_.RunFrame();
        peakLive = std::max(peakLive, Items().live);
    }

    int peakLive = 0;

private:
    Kind kind_;
    testkit::FakeClock clock_;
    testkit::FakeItemHost host_;
    boost::intrusive_ptr<ondrel::VectorNotify<int>> numbers_;
    Arc arc_;
    std::unique_ptr<TileItems> tiles_;
    std::unique_ptr<ondrel::TileLayout> tileLayout_;
    std::unique_ptr<SequentialItems> sequential_;
    ondrel::SequentialLayout sequentialLayout_;
};

void BM_Fling(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const auto size = static_cast<std::uint32_t>(state.range(1));
    Rig rig(kind, size);
    std::int64_t frames = 0;
    std::int64_t fling = 0;
    std::int64_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Layout().JumpToIndex(static_cast<std::int32_t>((fling++ * 7919) % (size - 300)));
        rig.Frame();
        while (rig.Dirty()) {
            rig.Frame();
        }
        rig.Layout().ApplyMomentum(Vector3F(0.0f, 40.0f, 0.0f));
        const int created = rig.Items().created;
        state.ResumeTiming();
        while (rig.Dirty()) {
            rig.Frame();
            ++frames;
        }
        made += rig.Items().created - created;
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames));
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["made_per_frame"] =
        static_cast<double>(made) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["peak_live"] = rig.peakLive;
    static const char* const kNames[] = {"tile", "path", "sequential"};
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_Fling)
    ->ArgsProduct({{0, 1, 2}, {1000, 10000, 100000}})
    ->ArgNames({"kind", "items"})
    ->Unit(benchmark::kMicrosecond);

void BM_Recycling(benchmark::State& state) {
    const auto size = static_cast<std::uint32_t>(state.range(0));
    int afterTwo = 0;
    int afterHundred = 0;
    for (auto _ : state) {
        Rig rig(Kind::Tile, size);
        for (int frame = 1; frame <= 100 * 30; ++frame) {
            rig.Layout().ApplyScrollDelta(Vector3F(0.0f, 20.0f, 0.0f));
            rig.Frame();
            if (frame == 2 * 30) {
                afterTwo = rig.Items().created;
            }
        }
        afterHundred = rig.Items().created;
    }
    state.counters["made_after_2_pages"] = afterTwo;
    state.counters["made_after_100_pages"] = afterHundred;
}
BENCHMARK(BM_Recycling)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
