// The frame loop's engine cost: one due frame (update pass plus render submission) of a scene of 1,000
// group nodes, and the load of a fixture movie of the same size, in both document forms.

#include "kit/DocumentBuilder.h"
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

}  // namespace
