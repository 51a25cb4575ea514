// GetAllWidgets of 20 widgets from the simulated service, against the bare work it cannot avoid: copying
// the list area and each icon area and loading and flipping each icon. Goal: within 2x of the bare work.

#include "LunetManager.h"

#include "platform/DebugOutput.h"
#include "platform/LunetServiceSimulator.h"

#include "tarnwell/ThreadDispatcher.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

namespace {

namespace sim = platform::lunet_simulation;
using namespace Parvel::Services::Lunet;

constexpr int kWidgets = 20;

void PutWord(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

sim::Description TwentyWidgets() {
    sim::Description description;
    PutWord(description.widgetData, kWidgets);
    for (std::uint32_t id = 1; id <= kWidgets; ++id) {
        PutWord(description.widgetData, id);
        PutWord(description.widgetData, 0);
        PutWord(description.widgetData, 4);
        for (char16_t unit : std::u16string(u"Name")) {
            description.widgetData.push_back(static_cast<std::uint8_t>(unit));
            description.widgetData.push_back(0);
        }
        for (int text = 0; text < 5; ++text) PutWord(description.widgetData, 0);
        description.icons[id] = std::vector<std::uint8_t>(sim::kIconDataBytes, static_cast<std::uint8_t>(id));
    }
    return description;
}

void BM_GetAllWidgets(benchmark::State& state) {
    CThreadDispatcher dispatcher;
    CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
    // The trace lines are measured as the device writes them, not through a terminal.
    const platform::DebugOutputSink previous = platform::SetDebugOutputSink([](std::u16string_view) {});
    {
        sim::WidgetService service(TwentyWidgets());
        tarnwell::event<> changed;
        LunetManager manager({changed, [] { return true; }});
        for (auto _ : state) {
            auto widgets = manager.GetAllWidgets();
            benchmark::DoNotOptimize(widgets->GetCount());
        }
    }
    platform::SetDebugOutputSink(previous);
    CThreadDispatcher::UnregisterMainDispatcher();
}
BENCHMARK(BM_GetAllWidgets)->Unit(benchmark::kMicrosecond);

void BM_BareCopiesAndImageLoads(benchmark::State& state) {
    std::vector<std::uint8_t> list(5000, 1);
    std::vector<std::uint8_t> iconArea(sim::kIconDataBytes, 7);
    std::array<std::uint8_t, 5000> listCopy{};
    std::array<std::uint8_t, sim::kIconDataBytes> iconCopy{};
    for (auto _ : state) {
        std::memcpy(listCopy.data(), list.data(), listCopy.size());
        for (int i = 0; i < kWidgets; ++i) {
            std::memcpy(iconCopy.data(), iconArea.data(), iconCopy.size());
            boost::intrusive_ptr<ondrel::Image> icon(new ondrel::Image);
            icon->LoadMemory(iconCopy.data(), 64, 64, 32);
            icon->FlipVertical();
            benchmark::DoNotOptimize(icon.get());
        }
    }
}
BENCHMARK(BM_BareCopiesAndImageLoads)->Unit(benchmark::kMicrosecond);

}  // namespace
