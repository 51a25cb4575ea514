// Decoding a 480 x 640 picture as PNG and as JPEG, and decoding it and making its texture (resampled to
// 512 x 512, dithered to 16 bits, uploaded to a headless GL stage). Reports the time per picture.
// Decoding a 2048 x 2048 PNG and JPEG through Image (its guard reads the header first) against FreeImage
// decoding the same bytes alone: the ratio should stay under 1.05.

#include "kit/HeadlessStage.h"

#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "platform/FastAlloc.h"
#include "platform/Messages.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using ondrel::Image;

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kLargeSide = 2048;

// A photo-like picture: smooth gradients, a few discs and a little noise, encoded in the given format.
std::vector<std::uint8_t> EncodedPicture(Image::ImageType type, int width = kWidth, int height = kHeight) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes) * height);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double disc = std::sin(x * 0.05) * std::cos(y * 0.03);
            const int grain = static_cast<int>(noise >> 29) - 4;
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>(y * rowBytes + x * 3)];
            pixel[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + grain, 0, 255));
            pixel[1] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(128 + 100 * disc) + grain, 0, 255));
            pixel[2] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + grain, 0, 255));
        }
    }
    Image image;
    unsigned char* data = nullptr;
    unsigned long length = 0;
    if (!image.LoadMemory(pixels.data(), width, height, 24) || !image.SaveMemory(&data, &length, type)) {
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

const std::vector<std::uint8_t>& LargePicture(Image::ImageType type) {
    static const std::vector<std::uint8_t> png = EncodedPicture(Image::PNG, kLargeSide, kLargeSide);
    static const std::vector<std::uint8_t> jpeg = EncodedPicture(Image::JPEG, kLargeSide, kLargeSide);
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

// Each iteration decodes the picture through Image and FreeImage alone on the same bytes with the flags the
// guard passes it (PNG gamma ignored), alternating which goes first, so that a busy machine's drift and the
// second decode's warmer caches stay out of the ratio.
void GuardAgainstFreeImage(benchmark::State& state, Image::ImageType type) {
    using Clock = std::chrono::steady_clock;
    BecomeUiThread();
    const std::vector<std::uint8_t>& bytes = LargePicture(type);
    const FREE_IMAGE_FORMAT format = type == Image::PNG ? FIF_PNG : FIF_JPEG;
    const int flags = type == Image::PNG ? PNG_IGNOREGAMMA : 0;
    const auto throughImage = [&] {
        Image image;
        return image.LoadMemory(bytes.data(), bytes.size());
    };
    const auto freeImageAlone = [&] {
        FIMEMORY* stream = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        FIBITMAP* bitmap = FreeImage_LoadFromMemory(format, stream, flags);
        FreeImage_CloseMemory(stream);
        FreeImage_Unload(bitmap);
        return bitmap != nullptr;
    };
    const auto timed = [](const auto& decode, Clock::duration& total) {
        const Clock::time_point start = Clock::now();
        const bool decoded = decode();
        total += Clock::now() - start;
        return decoded;
    };
    Clock::duration guarded{};
    Clock::duration alone{};
    bool guardedFirst = true;
    for (auto _ : state) {
        const bool decoded = guardedFirst ? timed(throughImage, guarded) && timed(freeImageAlone, alone)
                                          : timed(freeImageAlone, alone) && timed(throughImage, guarded);
        if (!decoded) {
            state.SkipWithError("the picture does not decode");
            break;
        }
        guardedFirst = !guardedFirst;
    }
    const auto milliseconds = [&state](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    };
    state.counters["guarded_ms"] = milliseconds(guarded);
    state.counters["freeimage_ms"] = milliseconds(alone);
    state.counters["ratio"] = milliseconds(guarded) / milliseconds(alone);
}

void BM_DecodePng(benchmark::State& state) { Decode(state, Image::PNG); }
void BM_DecodeJpeg(benchmark::State& state) { Decode(state, Image::JPEG); }
void BM_DecodeAndUploadPng(benchmark::State& state) { DecodeAndUpload(state, Image::PNG); }
void BM_DecodeAndUploadJpeg(benchmark::State& state) { DecodeAndUpload(state, Image::JPEG); }

void BM_GuardAgainstFreeImagePng2048(benchmark::State& state) { GuardAgainstFreeImage(state, Image::PNG); }
void BM_GuardAgainstFreeImageJpeg2048(benchmark::State& state) { GuardAgainstFreeImage(state, Image::JPEG); }

BENCHMARK(BM_GuardAgainstFreeImagePng2048)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_GuardAgainstFreeImageJpeg2048)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndUploadPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndUploadJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
