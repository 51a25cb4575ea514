// Loading movies: a fixture movie of 1,000 group nodes in both document forms, and the end-to-end fixture
// movie with its package. What a frame costs is page_bench's.

#include "kit/DocumentBuilder.h"
#include "kit/MovieHost.h"
#include "kit/ScopedDeviceRoot.h"

#include "ondrel/DocumentNode.h"
#include "ondrel/Movie.h"
#include "platform/DevicePath.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kNodes = 1000;

// Aborts in every build type, where an assert would vanish under NDEBUG and take its condition's
// side effects with it.
void Require(bool done) {
    if (!done) {
        std::abort();
    }
}

// A movie whose one scene holds kNodes groups, ten groups of a hundred.
std::u16string WriteFixture(ondrel::DocumentFormat format) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Child(u"LibraryManager").Child(u"Library");
    testkit::DocumentNode& sceneChildren = movie.Child(u"Scene").Child(u"Children");
    // 1000 / 100 gives ten rows. The division drops a remainder, so kNodes has to stay a multiple
    // of 100 for the count to hold.
    for (int i = 0; i < kNodes / 100; ++i) {
        testkit::DocumentNode& row = sceneChildren.Child(u"Object");
        row.String(u"Type", u"Group");
        testkit::DocumentNode& rowChildren = row.Child(u"Children");
        // Starts at 1 because the row itself is the first of its hundred: 10 * (1 + 99) = 1000
        // groups.
        for (int j = 1; j < 100; ++j) {
            rowChildren.Child(u"Object").String(u"Type", u"Group");
        }
    }
    // One flag picks both the file name and the writer, so the two cannot disagree; the caller
    // hands Load only the returned path, not the format.
    const bool binary = format == ondrel::DocumentFormat::Binary;
    const std::u16string path = binary ? u"\\fixture.ondrel" : u"\\fixture.odv";
    if (!(binary ? builder.WriteBinary(path) : builder.WriteXml(path))) {
        std::abort();
    }
    return path;
}

void BM_LoadFixtureMovie(benchmark::State& state) {
    // Has to exist before WriteFixture, which writes to a device path, and stay alive while the
    // loop loads from it.
    testkit::ScopedDeviceRoot root;
    const auto format = static_cast<ondrel::DocumentFormat>(state.range(0));
    const std::u16string path = WriteFixture(format);
    testkit::FakeClock clock;
    for (auto _ : state) {
        // Constructing the movie and releasing it at the end of the body are both inside the timed
        // region.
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
    testkit::ScopedDeviceRoot root;
    // Found from this source file's path as the compiler recorded it, so the source tree must
    // still be there at run time; if it is not, the copy below throws and ends the benchmark.
    const std::filesystem::path data = std::filesystem::path(__FILE__).parent_path() / "../../tests/endtoend/data";
    std::filesystem::copy(data, platform::GetDeviceRoot(), std::filesystem::copy_options::recursive);
    // Makes the folder the package is written to further down; it is no error if the copied data
    // already brought it.
    std::filesystem::create_directories(platform::GetDeviceRoot() / "Movies" / "Shared");
    testkit::DocumentBuilder package;
    testkit::DocumentNode& movie = package.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    // String returns the node it was called on, so the chain ends on the Character node and the
    // lines below add to that, not to a new child.
    testkit::DocumentNode& character =
        movie.Child(u"LibraryManager").Child(u"Library").Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    character.Property(u"LibraryID").Int(u"Value", 1);
    character.Child(u"Object").String(u"Type", u"ComponentClip").Child(u"Children").Child(u"Object").String(
        u"Type", u"GLESSprite2D");
    Require(package.WriteXml(u"\\Movies\\Shared\\widgets.odv"));
    testkit::FakeClock clock;
    for (auto _ : state) {
        const boost::intrusive_ptr<ondrel::Movie> home(new ondrel::Movie());
        // This movie comes from the copied data; the package written above is not passed in, only
        // placed under the same device root.
        benchmark::DoNotOptimize(home->Load(u"\\Movies\\Home\\home.odv", u"ru-ru", false));
    }
}
BENCHMARK(BM_LoadEndToEndFixtureMovie)->Unit(benchmark::kMillisecond);

}  // namespace
