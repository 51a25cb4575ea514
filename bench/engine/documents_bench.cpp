// Loading a document of 10,000 nodes as a movie's loaders would (open, then walk scenes and objects and
// read each object's values), in both forms. Reports the time per node; compare the two for the ratio.

#include "kit/DocumentBuilder.h"
#include "kit/ScopedDeviceRoot.h"

#include "ondrel/Binary.h"
#include "ondrel/NameHash.h"
#include "ondrel/XmlDeserializer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using ondrel::DeserializerNodeList;
using ondrel::DeserializerNodePtr;
using ondrel::NameHash;
using tarnwell::fixed;

// One movie, 99 scenes and 99 * 100 objects give 1 + 99 + 9,900 = 10,000; the Platform property is
// left out of the count.
constexpr int kScenes = 99;
constexpr int kObjectsPerScene = 100;
constexpr int kNodes = 1 + kScenes + kScenes * kObjectsPerScene;  // 10,000

// A device root in a temporary folder holding the document in both forms.
class DocumentFiles {
public:
    // The member root_ is constructed before this body runs, so the device root is already in
    // place when the two writes below need it.
    DocumentFiles() {
        testkit::DocumentBuilder builder;
        auto& movie = builder.Node(u"Movie");
        movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
        for (int s = 0; s < kScenes; ++s) {
            auto& scene = movie.Child(u"Scene");
            for (int o = 0; o < kObjectsPerScene; ++o) {
                // Values vary with both indices: object 3 of scene 2 gets Frame 3, Position (3, 2,
                // 0) and Visible false.
                scene.Child(u"Object")
                    .String(u"Type", u"Group")
                    .Int(u"Frame", o)
                    .Vector3(u"Position", fixed::FromInt(o), fixed::FromInt(s), fixed())
                    .Bool(u"Visible", o % 2 == 0);
            }
        }
        if (!builder.WriteBinary(u"\\movie.ondrel") || !builder.WriteXml(u"\\movie.odv")) {
            std::abort();
        }
    }

private:
    testkit::ScopedDeviceRoot root_;
};

// The files are written on the first call and shared by both benchmarks; the static keeps the
// temporary folder until the program exits.
const DocumentFiles& Files() {
    static const DocumentFiles files;
    return files;
}

template <class Document>
void LoadDocument(benchmark::State& state, const char16_t* path) {
    // Called before the loop so that building and writing the documents stays out of the timing.
    Files();
    for (auto _ : state) {
        // A fresh document each iteration puts opening and destruction in the measured time. Being
        // declared first, it outlives the node pointers and lists below.
        Document document;
        DeserializerNodePtr movie;
        if (!document.Open(path) || !document.GetNode(NameHash(u"Movie"), movie)) {
            state.SkipWithError("document did not load");
            break;
        }
        DeserializerNodeList scenes;
        movie->GetChildren(NameHash(u"Scene"), scenes);
        std::int64_t sum = 0;
        for (const auto& scene : scenes) {
            DeserializerNodeList objects;
            scene->GetChildren(NameHash(u"Object"), objects);
            for (const auto& object : objects) {
                const char16_t* type = nullptr;
                std::int32_t frame = 0;
                ondrel::Vector3 position;
                bool visible = false;
                object->GetText(NameHash(u"Type"), type);
                object->GetInt(NameHash(u"Frame"), frame);
                object->GetVector3(NameHash(u"Position"), position);
                object->GetBool(NameHash(u"Visible"), visible);
                // Every value read goes into the sum, the type text through its hash, so the
                // compiler cannot discard the reads.
                sum += frame + position.GetX().raw() + (visible ? 1 : 0) + NameHash(type);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    // The rate flag multiplies by the iterations and divides by the time, and the inversion turns
    // nodes per second into seconds per node: a 5 ms load gives 2,000,000 nodes per second, shown
    // as 0.5 microseconds.
    state.counters["per_node"] = benchmark::Counter(kNodes, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

void BM_LoadBinaryDocument(benchmark::State& state) {
    LoadDocument<ondrel::BinaryDeserializerDocument>(state, u"\\movie.ondrel");
}
void BM_LoadXmlDocument(benchmark::State& state) {
    LoadDocument<ondrel::XmlDeserializerDocument>(state, u"\\movie.odv");
}

BENCHMARK(BM_LoadBinaryDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadXmlDocument)->Unit(benchmark::kMillisecond);

}  // namespace
