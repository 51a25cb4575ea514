// The frame loop's engine cost: one due frame (update pass plus render submission) of a scene of 1,000
// group nodes, the same with 1,000 sprites drawn on the headless GL stage, the load of a fixture movie of
// the same size in both document forms, and the load of the end-to-end fixture movie with its package.

#include "kit/DocumentBuilder.h"
#include "kit/HeadlessStage.h"
#include "kit/MovieHost.h"

#include "ondrel/DocumentNode.h"
#include "ondrel/Movie.h"
#include "platform/DevicePath.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kNodes = 1000;

// A device root in a temporary folder for the benchmark's documents.
class BenchDeviceRoot {
public:
    BenchDeviceRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-frame-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root_ = pattern;
        platform::SetDeviceRoot(root_);
    }
    ~BenchDeviceRoot() {
        platform::SetDeviceRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    BenchDeviceRoot(const BenchDeviceRoot&) = delete;
    BenchDeviceRoot& operator=(const BenchDeviceRoot&) = delete;

private:
    std::filesystem::path root_;
};

void Require(bool done) {
    if (!done) {
        std::abort();
    }
}

// A movie whose one scene holds kNodes 2 by 2 sprites in rows of 32 under a 2D camera.
std::u16string WriteSpriteFixture() {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Child(u"LibraryManager").Child(u"Library");
    testkit::DocumentNode& children =
        movie.Child(u"Scene").Child(u"Children").Child(u"Object").String(u"Type", u"2D Camera").Child(u"Children");
    for (int i = 0; i < kNodes; ++i) {
        testkit::DocumentNode& sprite = children.Child(u"Object").String(u"Type", u"GLESSprite2D");
        sprite.Property(u"Size").Size(u"Value", tarnwell::fixed::FromInt(2), tarnwell::fixed::FromInt(2));
        sprite.Property(u"Position")
            .Vector3(u"Value", tarnwell::fixed::FromInt(4 * (i % 32)), tarnwell::fixed::FromInt(-4 * (i / 32)),
                     tarnwell::fixed());
        sprite.Property(u"Color").Color(u"Value", 255, static_cast<std::uint8_t>(i % 256), 0, 255);
    }
    Require(builder.WriteBinary(u"\\sprites.ondrel"));
    return u"\\sprites.ondrel";
}

// A movie whose one scene holds kNodes groups, ten groups of a hundred.
std::u16string WriteFixture(ondrel::DocumentFormat format) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Child(u"LibraryManager").Child(u"Library");
    testkit::DocumentNode& sceneChildren = movie.Child(u"Scene").Child(u"Children");
    for (int i = 0; i < kNodes / 100; ++i) {
        testkit::DocumentNode& row = sceneChildren.Child(u"Object");
        row.String(u"Type", u"Group");
        testkit::DocumentNode& rowChildren = row.Child(u"Children");
        for (int j = 1; j < 100; ++j) {
            rowChildren.Child(u"Object").String(u"Type", u"Group");
        }
    }
    const bool binary = format == ondrel::DocumentFormat::Binary;
    const std::u16string path = binary ? u"\\fixture.ondrel" : u"\\fixture.odv";
    if (!(binary ? builder.WriteBinary(path) : builder.WriteXml(path))) {
        std::abort();
    }
    return path;
}

void BM_FrameOf1000Nodes(benchmark::State& state) {
    BenchDeviceRoot root;
    const std::u16string path = WriteFixture(ondrel::DocumentFormat::Binary);
    testkit::MovieHost host;
    if (!host.movie().Load(path.c_str(), u"en-us", false)) {
        state.SkipWithError("fixture did not load");
        return;
    }
    for (auto _ : state) {
        host.movie().UpdateReset();
        benchmark::DoNotOptimize(host.Step());
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_FrameOf1000Nodes);

void BM_FrameOf1000SpritesOnHeadlessStage(benchmark::State& state) {
    BenchDeviceRoot root;
    const std::u16string path = WriteSpriteFixture();
    testkit::HeadlessStage stage(480, 640);
    testkit::MovieHost host;
    if (!stage.initialized() || !host.movie().Load(path.c_str(), u"en-us", false)) {
        state.SkipWithError("no stage or fixture");
        return;
    }
    for (auto _ : state) {
        host.movie().UpdateReset();
        benchmark::DoNotOptimize(host.movie().UpdateAndRender(&stage.stage(), &stage.context()));
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_FrameOf1000SpritesOnHeadlessStage)->Unit(benchmark::kMillisecond);

void BM_LoadFixtureMovie(benchmark::State& state) {
    BenchDeviceRoot root;
    const auto format = static_cast<ondrel::DocumentFormat>(state.range(0));
    const std::u16string path = WriteFixture(format);
    testkit::FakeClock clock;
    for (auto _ : state) {
        const boost::intrusive_ptr<ondrel::Movie> movie(new ondrel::Movie());
        benchmark::DoNotOptimize(movie->Load(path.c_str(), u"en-us", false));
    }
    state.SetLabel(format == ondrel::DocumentFormat::Binary ? "binary" : "xml");
}
BENCHMARK(BM_LoadFixtureMovie)
    ->Arg(static_cast<int>(ondrel::DocumentFormat::Binary))
    ->Arg(static_cast<int>(ondrel::DocumentFormat::Xml))
    ->Unit(benchmark::kMillisecond);

// The end-to-end tests' hand-written movie with its string tables, and a package holding its clock.
void BM_LoadEndToEndFixtureMovie(benchmark::State& state) {
    BenchDeviceRoot root;
    const std::filesystem::path data = std::filesystem::path(__FILE__).parent_path() / "../../tests/endtoend/data";
    std::filesystem::copy(data, platform::GetDeviceRoot(), std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(platform::GetDeviceRoot() / "Movies" / "Shared");
    testkit::DocumentBuilder package;
    testkit::DocumentNode& movie = package.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    testkit::DocumentNode& character =
        movie.Child(u"LibraryManager").Child(u"Library").Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    character.Property(u"LibraryID").Int(u"Value", 1);
    character.Child(u"Object").String(u"Type", u"ComponentClip").Child(u"Children").Child(u"Object").String(
        u"Type", u"GLESSprite2D");
    Require(package.WriteXml(u"\\Movies\\Shared\\widgets.odv"));
    testkit::FakeClock clock;
    for (auto _ : state) {
        const boost::intrusive_ptr<ondrel::Movie> home(new ondrel::Movie());
        benchmark::DoNotOptimize(home->Load(u"\\Movies\\Home\\home.odv", u"ru-ru", false));
    }
}
BENCHMARK(BM_LoadEndToEndFixtureMovie)->Unit(benchmark::kMillisecond);

}  // namespace
