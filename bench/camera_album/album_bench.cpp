// Picture thumbnails of 3000 x 2000 JPEGs against a bare FreeImage decode and bilinear rescale of the same bytes
// (goal: within 1.3x), and a reload of a 99-item media list against reading the file and checking its paths
// (goal: within 2x). Files live under a temporary device root. Then thumbnails of camera-sized photographs, with
// their time and peak memory.

#include "OrvoAlbumModule.h"

#include "kit/GeneratedPhotos.h"
#include "kit/ScopedDeviceRoot.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Parvel::Services::CameraAlbum::COrvoAlbumModule;

constexpr int kPictures = 4;
constexpr int kListItems = 99;

struct Unload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
struct CloseMemory {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};

// A photograph-like picture: smooth gradients with fine texture, so that the JPEG decoder has real work.
std::vector<std::uint8_t> Photo(int width, int height, int seed) {
    const std::unique_ptr<FIBITMAP, Unload> bitmap(FreeImage_Allocate(width, height, 24));
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<BYTE>((x * 255) / width + ((x * y + seed) & 15));
            row[3 * x + 1] = static_cast<BYTE>((y * 255) / height + ((x ^ y) & 7));
            row[3 * x + 2] = static_cast<BYTE>(((x + y + seed * 40) * 255) / (width + height));
        }
    }
    const std::unique_ptr<FIMEMORY, CloseMemory> memory(FreeImage_OpenMemory());
    FreeImage_SaveToMemory(FIF_JPEG, bitmap.get(), memory.get(), 85);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory.get(), &data, &size);
    return std::vector<std::uint8_t>(data, data + size);
}

class AlbumDevice {
public:
    AlbumDevice() {
        platform::SetDebugOutputSink([](std::u16string_view) {});
        std::filesystem::create_directories(root_.path() / "Pictures");
        for (int i = 0; i < kPictures; ++i) {
            const std::vector<std::uint8_t> bytes = Photo(3000, 2000, i);
            std::ofstream(root_.path() / "Pictures" / ("p" + std::to_string(i) + ".jpg"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            pictures_.emplace_back(platform::Utf8ToUtf16("\\Pictures\\p" + std::to_string(i) + ".jpg").c_str());
        }
        std::u16string list = u"\uFEFF";
        for (int i = 0; i < kListItems; ++i) {
            const std::string name = "item" + std::to_string(i) + ".jpg";
            std::ofstream(root_.path() / "Pictures" / name) << "x";
            list += platform::Utf8ToUtf16("\\Pictures\\" + name + ":" + std::to_string(i) + ":0:" + name + "\r\n");
        }
        std::filesystem::create_directories(root_.path() / "Application Data/Orvo/Orvo ALBUM");
        std::ofstream(root_.path() / "Application Data/Orvo/Orvo ALBUM/PT_MediaList.db", std::ios::binary)
            .write(reinterpret_cast<const char*>(list.data()), static_cast<std::streamsize>(list.size() * 2));
    }
    const Bstrlib::BString& picture(std::size_t i) const { return pictures_[i % pictures_.size()]; }
    const std::filesystem::path& root() const { return root_.path(); }

private:
    testkit::ScopedDeviceRoot root_;
    std::vector<Bstrlib::BString> pictures_;
};

AlbumDevice& Device() {
    static AlbumDevice device;
    return device;
}

void BM_PictureThumbnail(benchmark::State& state) {
    AlbumDevice& device = Device();
    COrvoAlbumModule module;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(module.MakePictureThumbnail(device.picture(i++)));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_PictureThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same file read, decoded by FreeImage alone and rescaled bilinearly to 256 x 256.
void BM_BareDecodeAndRescale(benchmark::State& state) {
    AlbumDevice& device = Device();
    std::size_t i = 0;
    for (auto _ : state) {
        auto bytes = platform::ReadWholeFile(Bstrlib::View(device.picture(i++)));
        const std::unique_ptr<FIMEMORY, CloseMemory> memory(
            FreeImage_OpenMemory(bytes.value().data(), static_cast<DWORD>(bytes.value().size())));
        const std::unique_ptr<FIBITMAP, Unload> decoded(FreeImage_LoadFromMemory(FIF_JPEG, memory.get(), 0));
        const std::unique_ptr<FIBITMAP, Unload> scaled(FreeImage_Rescale(decoded.get(), 256, 256, FILTER_BILINEAR));
        benchmark::DoNotOptimize(scaled.get());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_BareDecodeAndRescale)->Unit(benchmark::kMillisecond)->UseRealTime();

// A resident-size line of /proc/self/status ("VmRSS:", "VmHWM:"), in MiB.
double ResidentMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
    }
    return 0;
}

// Thumbnails of camera-sized photographs: 16, 18, 24 and 50 megapixels, JPEG (kind 0) and PNG (kind 1) from
// kit/GeneratedPhotos.h (flat colour with a marked corner, so decoding costs what the container and the reduction
// cost, not what texture costs), and textured JPEGs (kind 2, Photo above) of 24 and 50. "peak_MiB" is the
// peak resident size while thumbnails are made (reset before them through /proc/self/clear_refs), "rss_MiB" the
// resident size they start from: run one case a process
// (--benchmark_filter='Photo/<width>/<height>/kind:<kind>/').
void BM_CameraPhotoThumbnail(benchmark::State& state) {
    const std::filesystem::path& root = Device().root();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int kind = static_cast<int>(state.range(2));  // 0: flat JPEG, 1: flat PNG, 2: textured JPEG
    const std::string name = "photo" + std::to_string(width) + "-" + std::to_string(kind) + (kind == 1 ? ".png" : ".jpg");
    {
        const std::vector<std::uint8_t> bytes =
            kind == 0   ? testkit::GeneratedJpeg(width, height, {0, 0, 255}, {255, 0, 0})
            : kind == 1 ? testkit::GeneratedPng(width, height, {0, 0, 255}, {255, 0, 0})
                        : Photo(width, height, 1);
        std::ofstream(root / "Pictures" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
    }
    platform::SetDebugOutputSink([](std::u16string_view) {});
    const Bstrlib::BString path(platform::Utf8ToUtf16("\\Pictures\\" + name).c_str());
    COrvoAlbumModule module;
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak resident size starts again from here
    const double before = ResidentMiB("VmRSS:");
    for (auto _ : state) {
        const auto file = module.MakePictureThumbnail(path);
        if (!file) state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(file);
    }
    state.counters["rss_MiB"] = before;
    state.counters["peak_MiB"] = ResidentMiB("VmHWM:");
}
BENCHMARK(BM_CameraPhotoThumbnail)
    ->Name("Photo")
    ->Args({4624, 3472, 0})
    ->Args({5184, 3456, 0})
    ->Args({6000, 4000, 0})
    ->Args({8160, 6120, 0})
    ->Args({4624, 3472, 1})
    ->Args({5184, 3456, 1})
    ->Args({6000, 4000, 1})
    ->Args({8160, 6120, 1})
    ->Args({6000, 4000, 2})
    ->Args({8160, 6120, 2})
    ->ArgNames({"", "", "kind"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Reload99(benchmark::State& state) {
    Device();
    COrvoAlbumModule module;
    for (auto _ : state) benchmark::DoNotOptimize(module.Reload());
    state.counters["items"] = static_cast<double>(module.GetCount());
}
BENCHMARK(BM_Reload99)->Unit(benchmark::kMicrosecond);

// The baseline: the list file read whole, cut into lines and fields, and every path looked up.
void BM_ReadListAndCheckPaths(benchmark::State& state) {
    Device();
    for (auto _ : state) {
        auto bytes = platform::ReadWholeFile(u"\\Application Data\\Orvo\\Orvo ALBUM\\PT_MediaList.db");
        const auto& data = bytes.value();
        std::u16string text(data.size() / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
        std::size_t found = 0;
        for (std::size_t start = 1; start < text.size();) {
            const std::size_t end = text.find(u'\n', start);
            const std::size_t colon = text.find(u':', start);
            if (platform::GetFileAttributes(std::u16string_view(text).substr(start, colon - start))) ++found;
            start = end == std::u16string::npos ? text.size() : end + 1;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReadListAndCheckPaths)->Unit(benchmark::kMicrosecond);

}  // namespace
