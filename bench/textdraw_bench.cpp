// Text drawing: laying out and rasterising 200 short labels, as a rebuilt page of a home screen does.
// The fonts come from the system's font folder (fonts-dejavu-core, fonts-droid-fallback).

#include "platform/DevicePath.h"
#include "platform/Font.h"
#include "platform/Registry.h"
#include "platform/TextDraw.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform;

constexpr int kLabels = 200;

// A device root whose \fonts folder links to the system's fonts, DejaVu Sans added and linked to the CJK
// fallback font. Made once; removed at exit.
struct Fonts {
    fs::path root;

    Fonts() {
        std::string pattern = (fs::temp_directory_path() / "parvel-textdraw-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        fs::create_directories(root / "fonts");
        // Copies: the file layer refuses links that lead out of the device root.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root / "fonts/DejaVuSans.ttf");
        fs::copy_file("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                      root / "fonts/DroidSansFallbackFull.ttf");
        SetDeviceRoot(root);
        if (AddFontResource(u"\\fonts\\DejaVuSans.ttf") != 1) std::abort();
        SimulateRegistryWrite(HKEY_LOCAL_MACHINE, kFontLinkKey, u"DejaVu Sans",
                              u"\\fonts\\DroidSansFallbackFull.ttf,Droid Sans Fallback");
    }
    ~Fonts() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

void EnsureFonts() { static Fonts fonts; }

std::shared_ptr<const Font> LabelFont() {
    FontRequest request;
    request.face = u"DejaVu Sans";
    request.height = -16;
    return CreateFont(request);
}

// Labels of a home screen: mostly Latin, some Cyrillic and CJK, 5 to 20 characters.
const std::vector<std::u16string>& Labels() {
    static const std::vector<std::u16string> labels = [] {
        const std::u16string stems[] = {
            u"Messages", u"Contacts", u"Call log",  u"Music",      u"Photos & video",
            u"Settings", u"Контакты", u"Сообщения", u"音乐播放器", u"联系人",
        };
        std::vector<std::u16string> made;
        for (int i = 0; i < kLabels; ++i) {
            made.push_back(stems[i % 10] + u" " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                           std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
        }
        return made;
    }();
    return labels;
}

constexpr UINT kLabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kWrappedFormat = DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS;

void DrawLabels(const Font& font, UINT format, int width, int height) {
    Bitmap bitmap(width, height, PixelFormat::Rgb565);
    for (const std::u16string& label : Labels()) {
        benchmark::DoNotOptimize(DrawText(bitmap, &font, label, {0, 0, width, height}, format, {255, 255, 255}));
    }
    benchmark::ClobberMemory();
}

// Glyphs already rendered: layout and blending only.
void BM_DrawLabels(benchmark::State& state) {
    EnsureFonts();
    const auto font = LabelFont();
    DrawLabels(*font, kLabelFormat, 128, 32);
    for (auto _ : state) DrawLabels(*font, kLabelFormat, 128, 32);
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_DrawLabels);

// Line breaking through the Unicode line-break rules, two lines and an ellipsis.
void BM_DrawWrappedLabels(benchmark::State& state) {
    EnsureFonts();
    const auto font = LabelFont();
    DrawLabels(*font, kWrappedFormat, 64, 40);
    for (auto _ : state) DrawLabels(*font, kWrappedFormat, 64, 40);
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_DrawWrappedLabels);

// A new font each time: every glyph is rendered by FreeType again.
void BM_DrawLabelsWithNewFont(benchmark::State& state) {
    EnsureFonts();
    for (auto _ : state) {
        const auto font = LabelFont();
        DrawLabels(*font, kLabelFormat, 128, 32);
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_DrawLabelsWithNewFont);

// Measuring only (DT_CALCRECT), as script helpers measure strings.
void BM_MeasureLabels(benchmark::State& state) {
    EnsureFonts();
    const auto font = LabelFont();
    for (auto _ : state) {
        for (const std::u16string& label : Labels()) {
            benchmark::DoNotOptimize(MeasureText(font.get(), label, {0, 0, 0, 0}, DT_CALCRECT | DT_WORDBREAK));
        }
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_MeasureLabels);

}  // namespace
