// A page as the home screen draws it, at 100, 1,000 and 10,000 nodes on the 480 x 640 headless stage. The
// nodes come in blocks of ten under a 2D camera: a group holding a group that holds two plain sprites, three
// sprites sharing three textures and three text labels; one node of each block (10%) moves by keyframes.
//
// Reported per frame (counters, averaged over the iterations):
//   update_ms     the engine's update pass (CPU of the UI thread);
//   submit_ms     the engine's render submission, its GL calls going to a GL that does nothing, so Mesa's
//                 own work is excluded (CPU of the UI thread);
//   engine_ms     the two together;
//   process_ms    a whole frame drawn by Mesa until glFinish: CPU of every thread of the process.
// Each size runs with the C library's heap as the process left it, and with a large block freed just before
// (glibc then serves large blocks from its heap instead of fresh mappings). For exact figures run each heap
// state in a process of its own (--benchmark_filter=freed:0, --benchmark_filter=freed:1): a block freed by
// one benchmark stays freed for the ones after it.
//
// Instruction counts, which the machine's load does not change: the engine's frames with the GL that does
// nothing run in EngineFrame and EngineSubmission alone, so callgrind can count just them (under callgrind a
// short minimum time gives one iteration, one call of each; callgrind_annotate --inclusive=yes shows them):
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*EngineFrame*'
//            --toggle-collect='*EngineSubmission*' page_bench --benchmark_filter='freed:1/nodes:1000$'
//            --benchmark_min_time=0.01

#include "kit/DocumentBuilder.h"
#include "kit/HeadlessStage.h"
#include "kit/HostFileCopy.h"
#include "kit/MovieHost.h"
#include "kit/QtcTexture.h"
#include "kit/ScopedDeviceRoot.h"
#include "kit/TempRegistry.h"

#include "ondrel/Movie.h"
#include "ondrel/Startup.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// While set, the GL entry points below return at once instead of reaching Mesa.
bool g_nullGl = false;

template <class Function>
Function* Real(Function*, const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The entry points a frame of the engine calls. Defined in the executable, they take the place of the GL
// library's for the engine library too; each forwards to the real one unless g_nullGl is set. Queries
// always forward.
extern "C" {
void glActiveTexture(GLenum unit) {
    static auto* const real = Real(glActiveTexture, "glActiveTexture");
    if (!g_nullGl) real(unit);
}
void glBindTexture(GLenum target, GLuint name) {
    static auto* const real = Real(glBindTexture, "glBindTexture");
    if (!g_nullGl) real(target, name);
}
void glBlendFunc(GLenum source, GLenum destination) {
    static auto* const real = Real(glBlendFunc, "glBlendFunc");
    if (!g_nullGl) real(source, destination);
}
void glClear(GLbitfield mask) {
    static auto* const real = Real(glClear, "glClear");
    if (!g_nullGl) real(mask);
}
void glClientActiveTexture(GLenum unit) {
    static auto* const real = Real(glClientActiveTexture, "glClientActiveTexture");
    if (!g_nullGl) real(unit);
}
void glColor4x(GLfixed r, GLfixed g, GLfixed b, GLfixed a) {
    static auto* const real = Real(glColor4x, "glColor4x");
    if (!g_nullGl) real(r, g, b, a);
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    static auto* const real = Real(glColorPointer, "glColorPointer");
    if (!g_nullGl) real(size, type, stride, pointer);
}
void glCullFace(GLenum mode) {
    static auto* const real = Real(glCullFace, "glCullFace");
    if (!g_nullGl) real(mode);
}
void glDepthFunc(GLenum function) {
    static auto* const real = Real(glDepthFunc, "glDepthFunc");
    if (!g_nullGl) real(function);
}
void glDisable(GLenum cap) {
    static auto* const real = Real(glDisable, "glDisable");
    if (!g_nullGl) real(cap);
}
void glDisableClientState(GLenum array) {
    static auto* const real = Real(glDisableClientState, "glDisableClientState");
    if (!g_nullGl) real(array);
}
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static auto* const real = Real(glDrawArrays, "glDrawArrays");
    if (!g_nullGl) real(mode, first, count);
}
void glEnable(GLenum cap) {
    static auto* const real = Real(glEnable, "glEnable");
    if (!g_nullGl) real(cap);
}
void glEnableClientState(GLenum array) {
    static auto* const real = Real(glEnableClientState, "glEnableClientState");
    if (!g_nullGl) real(array);
}
void glFlush() {
    static auto* const real = Real(glFlush, "glFlush");
    if (!g_nullGl) real();
}
void glLoadMatrixx(const GLfixed* matrix) {
    static auto* const real = Real(glLoadMatrixx, "glLoadMatrixx");
    if (!g_nullGl) real(matrix);
}
void glMatrixMode(GLenum mode) {
    static auto* const real = Real(glMatrixMode, "glMatrixMode");
    if (!g_nullGl) real(mode);
}
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    static auto* const real = Real(glScissor, "glScissor");
    if (!g_nullGl) real(x, y, width, height);
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    static auto* const real = Real(glTexCoordPointer, "glTexCoordPointer");
    if (!g_nullGl) real(size, type, stride, pointer);
}
void glTexEnvx(GLenum target, GLenum name, GLfixed value) {
    static auto* const real = Real(glTexEnvx, "glTexEnvx");
    if (!g_nullGl) real(target, name, value);
}
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    static auto* const real = Real(glVertexPointer, "glVertexPointer");
    if (!g_nullGl) real(size, type, stride, pointer);
}
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    static auto* const real = Real(glViewport, "glViewport");
    if (!g_nullGl) real(x, y, width, height);
}
}

namespace {

using tarnwell::fixed;

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kBlockNodes = 10;
constexpr int kTextures = 3;

double CpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// A 32 x 32 texture of stripes, written under the device root.
void WriteTexture(const std::filesystem::path& file, int seed) {
    const std::vector<std::uint8_t> out = testkit::QtcTexture(32, 32, [seed](int, int y) {
        const auto level = static_cast<std::uint8_t>((y + seed) % 4 * 60 + 40);
        return testkit::Rgba{level, static_cast<std::uint8_t>(255 - level), 128, 255};
    });
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
}

std::u16string Utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

testkit::DocumentNode& AddNode(testkit::DocumentNode& children, const char16_t* type, int x, int y) {
    testkit::DocumentNode& node = children.Child(u"Object").String(u"Type", type);
    node.Property(u"Position").Vector3(u"Value", fixed::FromInt(x), fixed::FromInt(-y), fixed());
    return node;
}

// Block b of the page: an outer group placed on a grid that wraps around the stage, an inner group, and
// its eight drawables.
void AddBlock(testkit::DocumentNode& children, int block) {
    testkit::DocumentNode& outer = AddNode(children, u"Group", block % 8 * 60, block / 8 % 10 * 64);
    testkit::DocumentNode& inner = AddNode(outer.Child(u"Children"), u"Group", 2, 2);
    testkit::DocumentNode& leaves = inner.Child(u"Children");
    for (int i = 0; i < 2; ++i) {
        testkit::DocumentNode& sprite = AddNode(leaves, u"GLESSprite2D", 22 * i, 0);
        sprite.Property(u"Size").Size(u"Value", fixed::FromInt(20), fixed::FromInt(20));
        sprite.Property(u"Color").Color(u"Value", static_cast<std::uint8_t>(block * 37), 160,
                                        static_cast<std::uint8_t>(80 * i), 255);
        if (i == 0) {
            // The keyframed tenth: slides right and back over the scene's 40 frames.
            testkit::DocumentNode& keyframes =
                sprite.Property(u"Position").Bool(u"Animated", true).Child(u"Keyframes");
            keyframes.Child(u"Keyframe").Int(u"Frame", 1).Vector3(u"Value", fixed(), fixed(), fixed());
            keyframes.Child(u"Keyframe").Int(u"Frame", 40).Vector3(u"Value", fixed::FromInt(30), fixed(), fixed());
        }
    }
    for (int i = 0; i < kTextures; ++i) {
        testkit::DocumentNode& sprite = AddNode(leaves, u"GLESSprite2D", 18 * i, 22);
        sprite.Property(u"Size").Size(u"Value", fixed::FromInt(16), fixed::FromInt(16));
        sprite.Property(u"Texture Path").String(u"Value", Utf16("\\icon" + std::to_string(i) + ".qtc"));
    }
    for (int i = 0; i < 3; ++i) {
        testkit::DocumentNode& text = AddNode(leaves, u"GLESText", 0, 40 + 7 * i);
        text.Property(u"String").String(u"Value", Utf16("Item " + std::to_string(block) + "." + std::to_string(i)));
        text.Property(u"Font Path").String(u"Value", u"\\fonts\\DejaVuSans.ttf");
        text.Property(u"Font Size").Fixed(u"Value", fixed::FromInt(7));
        text.Property(u"Size").Size(u"Value", fixed::FromInt(56), fixed::FromInt(7));
        text.Property(u"Color").Color(u"Value", 255, static_cast<std::uint8_t>(i * 100), 40, 255);
    }
}

// The device root with the fonts and textures, fresh registry hives, the headless stage, and the page
// documents, for the whole run.
class PageWorld {
public:
    PageWorld() {
        std::filesystem::create_directories(device_.path() / "fonts");
        testkit::PlaceHostFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        device_.path() / "fonts/DejaVuSans.ttf");
        for (int i = 0; i < kTextures; ++i) {
            WriteTexture(device_.path() / ("icon" + std::to_string(i) + ".qtc"), i);
        }
        ondrelInitialize();
    }
    ~PageWorld() {
        ondrelDeinitialize();
    }
    PageWorld(const PageWorld&) = delete;
    PageWorld& operator=(const PageWorld&) = delete;

    testkit::HeadlessStage& stage() { return stage_; }

    // The page of `nodes` nodes (a multiple of ten), written once.
    std::u16string Page(int nodes) {
        const std::u16string path = Utf16("\\page" + std::to_string(nodes) + ".ondrel");
        if (!std::filesystem::exists(device_.path() / ("page" + std::to_string(nodes) + ".ondrel"))) {
            testkit::DocumentBuilder builder;
            testkit::DocumentNode& movie = builder.Node(u"Movie");
            movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
            movie.Child(u"LibraryManager").Child(u"Library");
            testkit::DocumentNode& children = movie.Child(u"Scene")
                                                  .Child(u"Children")
                                                  .Child(u"Object")
                                                  .String(u"Type", u"2D Camera")
                                                  .Child(u"Children");
            for (int block = 0; block < nodes / kBlockNodes; ++block) {
                AddBlock(children, block);
            }
            if (!builder.WriteBinary(path)) {
                std::abort();
            }
        }
        return path;
    }

private:
    testkit::TempRegistry registry_;
    testkit::HeadlessStage stage_{kWidth, kHeight};
    // Last, so that the root is set after the hives and the stage are made and reset before they go.
    testkit::ScopedDeviceRoot device_;
};

PageWorld& World() {
    static PageWorld world;
    return world;
}

// One frame of the engine, update and submission, with the GL that does nothing.
[[gnu::noinline]] void EngineFrame(ondrel::Movie& movie, ondrel::Stage* stage, ondrel::RenderContext* context) {
    movie.UpdateReset();
    movie.UpdateAndRender(stage, context);
}

// The submission of the frame just updated, with the GL that does nothing.
[[gnu::noinline]] void EngineSubmission(ondrel::Movie& movie, ondrel::Stage* stage, ondrel::RenderContext* context) {
    movie.Render(stage, context);
}

void PageFrame(benchmark::State& state) {
    const bool blockFreed = state.range(0) != 0;
    const int nodes = static_cast<int>(state.range(1));
    PageWorld& world = World();
    if (!world.stage().initialized()) {
        state.SkipWithError("no headless GL stage");
        return;
    }
    if (blockFreed) {
        void* block = std::malloc(16 << 20);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
    const std::u16string page = world.Page(nodes);
    testkit::MovieHost host;
    ondrel::Movie& movie = host.movie();
    ondrel::Stage* stage = &world.stage().stage();
    ondrel::RenderContext* context = &world.stage().context();
    if (!movie.Load(page.c_str(), u"en-us", false)) {
        state.SkipWithError("the page did not load");
        return;
    }
    // The first frame loads the textures and draws the labels.
    movie.UpdateReset();
    movie.UpdateAndRender(stage, context);
    glFinish();

    double process = 0;
    double engine = 0;
    double submit = 0;
    for (auto _ : state) {
        double start = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        movie.UpdateReset();
        movie.UpdateAndRender(stage, context);
        glFinish();
        process += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - start;

        g_nullGl = true;
        start = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        EngineFrame(movie, stage, context);
        engine += CpuMs(CLOCK_THREAD_CPUTIME_ID) - start;
        start = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        EngineSubmission(movie, stage, context);
        submit += CpuMs(CLOCK_THREAD_CPUTIME_ID) - start;
        g_nullGl = false;
    }
    const auto perFrame = [&](double total) {
        return benchmark::Counter(total / static_cast<double>(state.iterations()));
    };
    state.counters["process_ms"] = perFrame(process);
    state.counters["engine_ms"] = perFrame(engine);
    state.counters["submit_ms"] = perFrame(submit);
    state.counters["update_ms"] = perFrame(engine - submit);
    state.counters["engine_us_per_node"] = benchmark::Counter(engine * 1e3 / static_cast<double>(state.iterations()) /
                                                              nodes);
    state.SetLabel(blockFreed ? "large_block_freed" : "as_is");
}

}  // namespace

// The heap as the process left it first: a block freed by a later run would stay freed.
BENCHMARK(PageFrame)
    ->ArgsProduct({{0, 1}, {100, 1000, 10000}})
    ->ArgNames({"freed", "nodes"})
    ->Unit(benchmark::kMillisecond);
