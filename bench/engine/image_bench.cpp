// Decoding a 480 x 640 picture as PNG and as JPEG, and decoding it and making its texture (resampled to
// 512 x 512, dithered to 16 bits, uploaded to a headless GL stage). Reports the time per picture.

#include "kit/HeadlessStage.h"

#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "platform/FastAlloc.h"
#include "platform/Messages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using ondrel::Image;

constexpr int kWidth = 480;
constexpr int kHeight = 640;

// A photo-like picture: smooth gradients, a few discs and a little noise, encoded in the given format.
std::vector<std::uint8_t> EncodedPicture(Image::ImageType type) {
    const int rowBytes = kWidth * 3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes) * kHeight);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double disc = std::sin(x * 0.05) * std::cos(y * 0.03);
            const int grain = static_cast<int>(noise >> 29) - 4;
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>(y * rowBytes + x * 3)];
            pixel[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / kWidth + grain, 0, 255));
            pixel[1] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(128 + 100 * disc) + grain, 0, 255));
            pixel[2] = static_cast<std::uint8_t>(std::clamp(y * 255 / kHeight + grain, 0, 255));
        }
    }
    Image image;
    unsigned char* data = nullptr;
    unsigned long length = 0;
    if (!image.LoadMemory(pixels.data(), kWidth, kHeight, 24) || !image.SaveMemory(&data, &length, type)) {
        std::abort();
    }
    std::vector<std::uint8_t> bytes(data, data + length);
    fast_free(data);
    return bytes;
}

const std::vector<std::uint8_t>& Picture(Image::ImageType type) {
    static const std::vector<std::uint8_t> png = EncodedPicture(Image::PNG);
    static const std::vector<std::uint8_t> jpeg = EncodedPicture(Image::JPEG);
    return type == Image::PNG ? png : jpeg;
}

// Decoding on another thread than the UI thread is reported; the host decodes on both.
void BecomeUiThread() { ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId(); }

void Decode(benchmark::State& state, Image::ImageType type) {
    BecomeUiThread();
    const std::vector<std::uint8_t>& bytes = Picture(type);
    for (auto _ : state) {
        Image image;
        if (!image.LoadMemory(bytes.data(), bytes.size())) {
            state.SkipWithError("the picture does not decode");
            break;
        }
        benchmark::DoNotOptimize(image.GetWidth());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.SetItemsProcessed(state.iterations());
}

void DecodeAndUpload(benchmark::State& state, Image::ImageType type) {
    static testkit::HeadlessStage stage(64, 64);
    if (!stage.initialized()) {
        state.SkipWithError("no headless GL stage");
        return;
    }
    BecomeUiThread();
    const std::vector<std::uint8_t>& bytes = Picture(type);
    for (auto _ : state) {
        Image image;
        boost::shared_ptr<ondrel::TextureResource> texture;
        if (!image.LoadMemory(bytes.data(), bytes.size()) || !image.GetTexture(texture)) {
            state.SkipWithError("no texture");
            break;
        }
    }
    glFinish();
    state.SetItemsProcessed(state.iterations());
}

void BM_DecodePng(benchmark::State& state) { Decode(state, Image::PNG); }
void BM_DecodeJpeg(benchmark::State& state) { Decode(state, Image::JPEG); }
void BM_DecodeAndUploadPng(benchmark::State& state) { DecodeAndUpload(state, Image::PNG); }
void BM_DecodeAndUploadJpeg(benchmark::State& state) { DecodeAndUpload(state, Image::JPEG); }

BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndUploadPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndUploadJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
