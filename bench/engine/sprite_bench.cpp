// One frame of 500 sprites of 40 x 40 laid out in a grid on a 480 x 640 headless stage, for untextured
// sprites, sprites sharing one cached texture, and sprites drawn through two texture environments; and the
// same textured quads drawn by a bare GL loop that sets the state once. Reports the time per frame (update
// pass, draws, glFinish) and `draw_us`, the UI thread's CPU per sprite for the draws and glFinish alone, the
// figure to compare with the bare loop's.

#include "kit/HeadlessStage.h"
#include "kit/QtcTexture.h"
#include "kit/ScopedDeviceRoot.h"

#include "ondrel/GLESBaseCamera.h"
#include "ondrel/GLESSprite2D.h"
#include "ondrel/GLESTexture.h"
#include "ondrel/Matrix4.h"
#include "ondrel/Movie.h"
#include "ondrel/MovieClip.h"
#include "ondrel/ObjectContext.h"
#include "ondrel/ResourceCache.h"
#include "ondrel/Startup.h"
#include "ondrel/UpdateContext.h"
#include "platform/Messages.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSprites = 500;
constexpr int kWidth = 480;
constexpr int kHeight = 640;

using tarnwell::fixed;

enum class Kind { Untextured, Textured, TwoEnvironments };

double ThreadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

// Where sprite i stands: rows of twelve, sixteen rows, then again from the top.
fixed GridX(int i) { return fixed::FromInt(i % 12 * 40); }
fixed GridY(int i) { return fixed::FromInt(-(i / 12 % 16) * 40); }

class PlacedSprite : public ondrel::GLESSprite2D {
public:
    void Place(fixed x, fixed y) { nodeCold_->position.Set(ondrel::Vector3(x, y, fixed())); }
};

// The camera of both frames: the stage's pixels, x to the right and y down from the top left.
class ScreenCamera {
public:
    ScreenCamera() {
        projection_.SetOrthographic(fixed::FromInt(0), fixed::FromInt(kWidth), fixed::FromInt(0),
                                    fixed::FromInt(-kHeight), fixed::FromInt(-1), fixed::FromInt(1));
    }

    // Begins a frame on the stage seen through this camera.
    void BeginFrame(testkit::HeadlessStage& stage) const {
        stage.stage().BeginScene(&stage.context());
        ondrel::GLESBaseCamera::ApplyViewport(viewport_, projection_, stage.context());
    }

private:
    ondrel::Matrix4 projection_;
    const ondrel::RectF viewport_{fixed(), fixed(), fixed::FromInt(kWidth), fixed::FromInt(kHeight)};
};

void ReportDraws(benchmark::State& state, double drawUs) {
    state.counters["draw_us"] = benchmark::Counter(drawUs / static_cast<double>(state.iterations()) / kSprites);
}

// A 32 x 32 texture of a checkerboard, written under the device root.
std::u16string WriteTexture(const std::filesystem::path& root, const std::string& name) {
    const std::vector<std::uint8_t> out = testkit::QtcTexture(32, 32, [](int x, int y) {
        const std::uint8_t level = ((y + x) / 4) % 2 != 0 ? 255 : 64;
        return testkit::Rgba{level, level, level, 255};
    });
    std::ofstream(root / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return u"\\" + std::u16string(name.begin(), name.end());
}

void SpriteFrame(benchmark::State& state, Kind kind) {
    ondrelInitialize();
    ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId();
    {
        const testkit::ScopedDeviceRoot device;
        const std::filesystem::path& root = device.path();
        testkit::HeadlessStage stage(kWidth, kHeight);
        if (!stage.initialized()) {
            state.SkipWithError("no headless GL stage");
            return;
        }
        const Bstrlib::BString texture(WriteTexture(root, "board.qtc").c_str());
        const Bstrlib::BString overlay(WriteTexture(root, "overlay.qtc").c_str());
        boost::shared_ptr<ondrel::TextureResource> shared;
        if (!ondrel::ResourceCache::Instance().GetTexture(texture, shared)) {
            state.SkipWithError("the texture did not load");
            return;
        }
        ondrel::MovieClip clip;
        clip.OnAttached(ondrel::ObjectContext());
        for (int i = 0; i < kSprites; ++i) {
            auto* sprite = new PlacedSprite;
            clip.Attach(sprite);
            sprite->SetSize(ondrel::SizePair{fixed::FromInt(40), fixed::FromInt(40)});
            sprite->Place(GridX(i), GridY(i));
            sprite->SetColor(ondrel::Color(static_cast<std::uint8_t>(i), 128, 255));
            if (kind == Kind::Textured) {
                sprite->SetTexture(shared);
            }
            if (kind == Kind::TwoEnvironments) {
                for (const Bstrlib::BString* path : {&texture, &overlay}) {
                    auto* environment = new ondrel::GLESTexture;
                    environment->SetTexturePath(*path);
                    sprite->Attach(environment);
                }
            }
        }
        const ScreenCamera camera;
        double drawUs = 0;
        const auto frame = [&] {
            ondrel::UpdateContext uc;
            clip.Update(uc);
            const double start = ThreadCpuUs();
            camera.BeginFrame(stage);
            clip.Render(&stage.context());
            glFinish();
            drawUs += ThreadCpuUs() - start;
        };
        frame();  // the first frame loads the environments' textures
        drawUs = 0;
        for (auto _ : state) {
            frame();
        }
        state.counters["per_sprite_us"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * kSprites,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
        ReportDraws(state, drawUs);
        clip.OnDetached();
        ondrel::ResourceCache::Destroy();
    }
    ondrelDeinitialize();
}

// The textured sprites' quads drawn as a program that knows its state would draw them: the state set once per
// frame, then per quad its matrix, its arrays and the draw.
void BareGlFrame(benchmark::State& state) {
    const testkit::ScopedDeviceRoot device;
    const std::filesystem::path& root = device.path();
    ondrelInitialize();
    ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId();
    {
        testkit::HeadlessStage stage(kWidth, kHeight);
        boost::shared_ptr<ondrel::TextureResource> texture;
        if (!stage.initialized() ||
            !ondrel::ResourceCache::Instance().GetTexture(Bstrlib::BString(WriteTexture(root, "board.qtc").c_str()),
                                                          texture)) {
            state.SkipWithError("no stage or texture");
            return;
        }
        const std::int32_t side = fixed::FromInt(40).raw();
        const std::int32_t vertices[12] = {0, 0, 0, 0, -side, 0, side, 0, 0, side, -side, 0};
        const std::int32_t coords[8] = {0, 0, 0, 65536, 65536, 0, 65536, 65536};
        std::vector<std::array<std::int32_t, 16>> colours(kSprites);
        std::vector<std::array<std::int32_t, 16>> matrices(kSprites);
        for (int i = 0; i < kSprites; ++i) {
            for (int vertex = 0; vertex < 4; ++vertex) {
                const std::int32_t rgba[4] = {(i % 256) * 257, 128 * 257, 255 * 257, 65536};
                std::copy(rgba, rgba + 4, colours[i].begin() + 4 * vertex);
            }
            matrices[i] = {65536, 0, 0, 0, 0, 65536, 0, 0, 0, 0, 65536, 0, GridX(i).raw(), GridY(i).raw(), 0, 65536};
        }
        const ScreenCamera camera;
        double drawUs = 0;
        const auto frame = [&] {
            const double start = ThreadCpuUs();
            camera.BeginFrame(stage);
            glMatrixMode(GL_MODELVIEW);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture->GetName());
            for (int i = 0; i < kSprites; ++i) {
                glLoadMatrixx(matrices[i].data());
                glVertexPointer(3, GL_FIXED, 0, vertices);
                glColorPointer(4, GL_FIXED, 0, colours[i].data());
                glTexCoordPointer(2, GL_FIXED, 0, coords);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
            glFinish();
            drawUs += ThreadCpuUs() - start;
        };
        frame();
        drawUs = 0;
        for (auto _ : state) {
            frame();
        }
        ReportDraws(state, drawUs);
        texture.reset();
        ondrel::ResourceCache::Destroy();
    }
    ondrelDeinitialize();
}

}  // namespace

BENCHMARK(BareGlFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpriteFrame, untextured, Kind::Untextured)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpriteFrame, textured, Kind::Textured)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpriteFrame, two_environments, Kind::TwoEnvironments)->Unit(benchmark::kMillisecond);
