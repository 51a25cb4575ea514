// One frame of 500 sprites on a 480 x 640 headless stage: the update pass, the draws and glFinish, for
// untextured sprites, sprites sharing one cached texture, and sprites drawn through two texture environments.
// Reports the time per frame and per sprite.

#include "kit/HeadlessStage.h"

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
#include "platform/DevicePath.h"
#include "platform/Messages.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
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

// A 32 x 32 RGBA QTC1 texture of a checkerboard, written under the device root.
std::u16string WriteTexture(const std::filesystem::path& root, const std::string& name) {
    std::vector<std::uint8_t> out{'Q', 'T', 'C', '1'};
    const auto put = [&out](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    for (std::uint32_t word : {1u, 32u, 32u, 1u, 0u, 32u * 32u * 4u, 0u}) {
        put(word);
    }
    for (int texel = 0; texel < 32 * 32; ++texel) {
        const std::uint8_t level = ((texel / 32 + texel % 32) / 4) % 2 != 0 ? 255 : 64;
        out.insert(out.end(), {level, level, level, 255});
    }
    std::ofstream(root / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return u"\\" + std::u16string(name.begin(), name.end());
}

void SpriteFrame(benchmark::State& state, Kind kind) {
    ondrelInitialize();
    ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId();
    std::string pattern = (std::filesystem::temp_directory_path() / "parvel-sprite-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    const std::filesystem::path root = pattern;
    platform::SetDeviceRoot(root);
    {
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
            auto* sprite = new ondrel::GLESSprite2D;
            clip.Attach(sprite);
            sprite->SetSize(ondrel::SizePair{fixed::FromInt(40), fixed::FromInt(40)});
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
        ondrel::Matrix4 projection;
        projection.SetOrthographic(fixed::FromInt(0), fixed::FromInt(kWidth), fixed::FromInt(0),
                                   fixed::FromInt(-kHeight), fixed::FromInt(-1), fixed::FromInt(1));
        const ondrel::RectF viewport{fixed(), fixed(), fixed::FromInt(kWidth), fixed::FromInt(kHeight)};
        const auto frame = [&] {
            ondrel::UpdateContext uc;
            clip.Update(uc);
            stage.stage().BeginScene(&stage.context());
            ondrel::GLESBaseCamera::ApplyViewport(viewport, projection, stage.context());
            clip.Render(&stage.context());
            glFinish();
        };
        frame();  // the first frame loads the environments' textures
        for (auto _ : state) {
            frame();
        }
        state.counters["per_sprite_us"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * kSprites,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
        clip.OnDetached();
        ondrel::ResourceCache::Destroy();
    }
    platform::SetDeviceRoot({});
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    ondrelDeinitialize();
}

}  // namespace

BENCHMARK_CAPTURE(SpriteFrame, untextured, Kind::Untextured)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpriteFrame, textured, Kind::Textured)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpriteFrame, two_environments, Kind::TwoEnvironments)->Unit(benchmark::kMillisecond);
