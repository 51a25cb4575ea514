// Realizing library items in a list view of a headless movie on software GL (480 × 640): each item is an
// instance of a library component holding one text label, one sprite and an inline script. The list (a tile
// layout, three 160 × 100 tiles a row, 10,000 items) scrolls by one row a frame, so every frame realizes one
// row of three items and draws the whole list; recycling off and on.
//
// Reported (process CPU, every thread, so Mesa's drawing counts):
//   frame_ms, frame_p95_ms   a scrolling frame: layout pass, three new items, update and drawing;
//   static_ms                a frame that draws the same list without scrolling;
//   items_per_frame          items realized by a scrolling frame (one row: 3);
//   item_ms, item_p95_ms     per realized item: what a scrolling frame (mean, 95th percentile) costs beyond a
//                            static one (mean), divided by the items it realized;
//   items_per_33ms           how many items a 33 ms frame could realize at the mean cost;
//   row_within_budget        1 when a row a frame fits 33 ms at the 95th percentile of frames.

#include "kit/DocumentBuilder.h"
#include "kit/HeadlessStage.h"
#include "kit/HostFileCopy.h"
#include "kit/MovieHost.h"
#include "kit/ScopedDeviceRoot.h"
#include "kit/TempRegistry.h"

#include "ondrel/Movie.h"
#include "ondrel/Scene.h"
#include "ondrel/Startup.h"
#include "ondrel/lists/LibraryGenerator.h"
#include "ondrel/lists/ListView.h"
#include "ondrel/lists/TileLayout.h"
#include "ondrel/lists/VectorNotify.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using tarnwell::fixed;

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr std::uint32_t kItems = 10000;
constexpr double kBudgetMs = 33.0;

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double Percentile95(std::vector<double> samples) {
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
}

double Mean(const std::vector<double>& samples) {
    return samples.empty() ? 0.0 : std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
}

// The movie: a library component "Tile" (a label, a sprite, an inline script) and a scene whose camera holds
// the list view "List" with that component as its item component.
void WriteMovie(const std::u16string& path) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Property(u"Dimensions").Size(u"Value", fixed::FromInt(kWidth), fixed::FromInt(kHeight));
    testkit::DocumentNode& character =
        movie.Child(u"LibraryManager").Child(u"Library").Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    character.Property(u"LibraryID").Int(u"Value", 1);
    character.Property(u"Name").String(u"Value", u"Tile");
    testkit::DocumentNode& clip = character.Child(u"Object").String(u"Type", u"ComponentClip");
    clip.Property(u"Script").Script(u"Value", u"local sum = 0 for i = 1, 20 do sum = sum + i end");
    testkit::DocumentNode& parts = clip.Child(u"Children");
    testkit::DocumentNode& label = parts.Child(u"Object").String(u"Type", u"GLESText");
    label.Property(u"String").String(u"Value", u"List item");
    label.Property(u"Font Path").String(u"Value", u"\\fonts\\DejaVuSans.ttf");
    label.Property(u"Font Size").Fixed(u"Value", fixed::FromInt(14));
    label.Property(u"Size").Size(u"Value", fixed::FromInt(150), fixed::FromInt(20));
    label.Property(u"Color").Color(u"Value", 255, 255, 255, 255);
    testkit::DocumentNode& sprite = parts.Child(u"Object").String(u"Type", u"GLESSprite2D");
    sprite.Property(u"Position").Vector3(u"Value", fixed(), fixed::FromInt(-30), fixed());
    sprite.Property(u"Size").Size(u"Value", fixed::FromInt(60), fixed::FromInt(60));
    sprite.Property(u"Color").Color(u"Value", 40, 160, 220, 255);

    testkit::DocumentNode& camera =
        movie.Child(u"Scene").Child(u"Children").Child(u"Object").String(u"Type", u"2D Camera");
    testkit::DocumentNode& view = camera.Child(u"Children").Child(u"Object").String(u"Type", u"ListView");
    view.Property(u"Instance Name").String(u"Value", u"List");
    view.Property(u"Viewport").Vector3(u"Value", fixed::FromInt(480), fixed::FromInt(600), fixed());
    view.Child(u"CharacterReference").String(u"LibraryName", u"bench").Int(u"Value", 1);
    if (!builder.WriteBinary(path)) {
        std::abort();
    }
}

class ItemWorld {
public:
    ItemWorld() {
        std::filesystem::create_directories(device_.path() / "fonts");
        testkit::PlaceHostFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        device_.path() / "fonts/DejaVuSans.ttf");
        WriteMovie(u"\\bench.ondrel");
        ondrelInitialize();
    }
    ~ItemWorld() { ondrelDeinitialize(); }
    ItemWorld(const ItemWorld&) = delete;
    ItemWorld& operator=(const ItemWorld&) = delete;

    testkit::HeadlessStage& stage() { return stage_; }

private:
    testkit::TempRegistry registry_;
    testkit::HeadlessStage stage_{kWidth, kHeight};
    // Last, so that the root is set after the hives and the stage are made and reset before they go.
    testkit::ScopedDeviceRoot device_;
};

ItemWorld& World() {
    static ItemWorld world;
    return world;
}

// Counts the items the generator realizes (made anew or taken from the pool).
struct Realized {
    void Created(const std::shared_ptr<int>&, ondrel::IListItem*) { ++count; }
    int count = 0;
};

void RealizeItems(benchmark::State& state) {
    const bool recycle = state.range(0) != 0;
    ItemWorld& world = World();
    if (!world.stage().initialized()) {
        state.SkipWithError("no headless GL stage");
        return;
    }
    testkit::MovieHost host;
    ondrel::Movie& movie = host.movie();
    if (!movie.Load(u"\\bench.ondrel", u"en-us", false)) {
        state.SkipWithError("the movie did not load");
        return;
    }
    ondrel::Asset* found = nullptr;
    movie.GetActiveScene()->FindFirst(u"List", found);
    auto* list = dynamic_cast<ondrel::ListView*>(found);
    if (list == nullptr) {
        state.SkipWithError("no list view");
        return;
    }
    boost::intrusive_ptr<ondrel::VectorNotify<int>> numbers(new ondrel::VectorNotify<int>());
    for (std::uint32_t i = 0; i < kItems; ++i) {
        numbers->push_back(static_cast<int>(i));
    }
    auto* generator = new ondrel::LibraryGenerator<int>(numbers.get(), &movie, list->GetComponentLibraryName(),
                                                        list->GetComponentLibraryID());
    generator->SetRecycleItems(recycle);
    Realized realized;
    generator->ItemCreated.Connect(&realized, &Realized::Created);
    auto* layout = new ondrel::TileLayout();
    layout->SetItemSize(ondrel::Vector3F(160.0f, 100.0f, 0.0f));
    list->SetLayout(layout);
    list->SetGenerator(generator);

    ondrel::Stage* stage = &world.stage().stage();
    ondrel::RenderContext* context = &world.stage().context();
    const auto frame = [&] {
        host.clock().AdvanceMilliseconds(33);
        movie.UpdateReset();
        movie.UpdateAndRender(stage, context);
        glFinish();
    };
    frame();
    if (realized.count == 0 || !generator->GetItem(0)->IsLoaded()) {
        state.SkipWithError("the list realized no loaded items");
        return;
    }
    std::vector<double> staticFrames;
    for (int i = 0; i < 20; ++i) {
        const double start = CpuMs();
        frame();
        staticFrames.push_back(CpuMs() - start);
    }
    const double staticMs = Mean(staticFrames);

    std::vector<double> frames;
    int made = 0;
    float offset = 0.0f;
    for (auto _ : state) {
        offset += 100.0f;
        list->SetVerticalScrollOffset(offset);
        const int before = realized.count;
        const double start = CpuMs();
        frame();
        frames.push_back(CpuMs() - start);
        made += realized.count - before;
    }
    generator->ItemCreated.Disconnect(&realized, &Realized::Created);
    const double itemsPerFrame = static_cast<double>(made) / static_cast<double>(frames.size());
    const auto perItem = [&](double frameMs) {
        return itemsPerFrame > 0.0 ? std::max(frameMs - staticMs, 0.0) / itemsPerFrame : 0.0;
    };
    const double itemMs = perItem(Mean(frames));
    state.counters["frame_ms"] = Mean(frames);
    state.counters["frame_p95_ms"] = Percentile95(frames);
    state.counters["static_ms"] = staticMs;
    state.counters["items_per_frame"] = itemsPerFrame;
    state.counters["item_ms"] = itemMs;
    state.counters["item_p95_ms"] = perItem(Percentile95(frames));
    state.counters["items_per_33ms"] = itemMs > 0.0 ? kBudgetMs / itemMs : 0.0;
    state.counters["row_within_budget"] = Percentile95(frames) <= kBudgetMs ? 1.0 : 0.0;
    state.SetLabel(recycle ? "recycling" : "no_recycling");
}

}  // namespace

BENCHMARK(RealizeItems)->Arg(0)->Arg(1)->ArgName("recycle")->Iterations(300)->Unit(benchmark::kMillisecond);
