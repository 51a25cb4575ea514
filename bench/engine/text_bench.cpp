// Text nodes through the text cache: 200 short labels drawn and uploaded with an empty cache (layout and
// rasterising), the same labels uploaded from the cache, and the cache's own look-up.

#include "kit/HeadlessStage.h"
#include "kit/HostFileCopy.h"
#include "kit/TempRegistry.h"

#include "ondrel/GLESText.h"
#include "ondrel/MovieClip.h"
#include "ondrel/TextCache.h"
#include "ondrel/UpdateContext.h"
#include "platform/DevicePath.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Also scales the item counts below, so the rates of all three benchmarks are per label.
constexpr int kLabels = 200;

// A label with "Cache" set.
class CachedText : public ondrel::GLESText {
public:
    CachedText() { textCold_->cache.Set(true); }
};

// A device root with DejaVu Sans, a registry, a headless stage and a clip of 200 cached labels.
class Labels {
public:
    Labels() : stage_(64, 64) {
        // mkdtemp writes the unique name over the six X's in place, so the string must be writable
        // and afterwards holds the real path.
        std::string pattern = (fs::temp_directory_path() / "parvel-textbench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root_ = pattern;
        platform::SetDeviceRoot(root_);
        fs::create_directories(root_ / "fonts");
        testkit::PlaceHostFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root_ / "fonts/DejaVuSans.ttf");
        clip_.OnAttached(ondrel::ObjectContext());
        for (int i = 0; i < kLabels; ++i) {
            auto* text = new CachedText();
            text->SetFontPath(u"\\fonts\\DejaVuSans.ttf");
            text->SetFontSize(16);
            text->SetSize(ondrel::SizePair{tarnwell::fixed::FromInt(120), tarnwell::fixed::FromInt(24)});
            // Each number gives a different text, "Label 0" to "Label 199", so the labels are
            // distinct to a cache keyed by text.
            const std::string label = "Label " + std::to_string(i);
            // Widening char by char is right only because the label is plain ASCII.
            text->SetString(Bstrlib::BString(std::u16string(label.begin(), label.end()).c_str()));
            clip_.Attach(text);
            texts_.push_back(text);
        }
    }
    ~Labels() {
        // This body runs before the members are destroyed, so the root is reset and its folder
        // removed while the clip and stage still exist. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        platform::SetDeviceRoot({});
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Hides and shows every label: the next update renders each one again.
    void RenderAll() {
        // Hiding gets an update of its own: were the labels shown again before it, no update would
        // ever see them hidden.
        for (ondrel::GLESText* text : texts_) text->SetVisible(false);
        clip_.Update(uc_);
        for (ondrel::GLESText* text : texts_) text->SetVisible(true);
        clip_.Update(uc_);
    }

private:
    // Members are destroyed in reverse order, so the clip goes before the stage, and the registry
    // goes last.
    testkit::TempRegistry registry_;
    fs::path root_;
    testkit::HeadlessStage stage_;
    ondrel::MovieClip clip_;
    ondrel::UpdateContext uc_;
    std::vector<ondrel::GLESText*> texts_;
};

void BM_LabelsDrawn(benchmark::State& state) {
    Labels labels;
    for (auto _ : state) {
        // Part of the timed work: the previous iteration left the cache filled.
        ondrel::TextCache::Instance().Clear();
        labels.RenderAll();
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LabelsDrawn)->Unit(benchmark::kMillisecond);

void BM_LabelsFromCache(benchmark::State& state) {
    Labels labels;
    // The cache is shared by the whole process, so entries of an earlier benchmark are dropped
    // first; the untimed pass then fills it.
    ondrel::TextCache::Instance().Clear();
    labels.RenderAll();
    for (auto _ : state) {
        labels.RenderAll();
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
    ondrel::TextCache::Instance().Clear();
}
BENCHMARK(BM_LabelsFromCache)->Unit(benchmark::kMillisecond);

void BM_CacheLookup(benchmark::State& state) {
    ondrel::TextCache& cache = ondrel::TextCache::Instance();
    cache.Clear();
    // 128 x 32 at two bytes each is 8192 bytes; every entry is added from this one buffer.
    const std::vector<std::uint8_t> pixels(128 * 32 * 2, 1);
    std::vector<std::uint32_t> hashes;
    for (int i = 0; i < kLabels; ++i) {
        const std::string label = "Label " + std::to_string(i);
        // Only the label text varies between the keys, which are made here so that hashing stays
        // out of the timing.
        hashes.push_back(ondrel::TextCache::MakeHashValue(u"\\fonts\\DejaVuSans.ttf", u"", 16, false, false, false,
                                                          false, 128, 32, 0x8820,
                                                          std::u16string(label.begin(), label.end()).c_str()));
        cache.Add(hashes.back(), pixels.data(), static_cast<std::int32_t>(pixels.size()));
    }
    for (auto _ : state) {
        // One iteration looks up all 200 keys, hence the factor kLabels in the item count.
        for (const std::uint32_t hash : hashes) {
            const std::uint8_t* data = nullptr;
            benchmark::DoNotOptimize(cache.Get(hash, &data));
        }
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
    cache.Clear();
}
BENCHMARK(BM_CacheLookup);

}  // namespace
