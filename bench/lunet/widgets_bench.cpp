// GetAllWidgets of 20 widgets from the simulated service, against the bare work it cannot avoid: copying
// the list area and each icon area and loading and flipping each icon. Goal: within 2x of the bare work.
// BM_CrossThreadSends/<spin> measures the 22 sends of one call alone, to a window whose thread polls that
// many microseconds before it sleeps (0: sleeps at once, and each send wakes it).
// BM_CrossCoreIconCopies is the floor of the icons' way between the threads: a second thread lays each icon
// into one shared area on request, and this thread, spinning for it, copies it out, with no window system.
// BM_CrossCoreIconLoads adds the list copy and each icon's load and flip: the floor of a whole call with
// perfect hand-offs.

#include "LunetManager.h"

#include "platform/DebugOutput.h"
#include "platform/LunetServiceSimulator.h"
#include "platform/MessageWaitSpin.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include "tarnwell/ThreadDispatcher.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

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

platform::LRESULT Answer(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM) { return 1; }

void BM_CrossThreadSends(benchmark::State& state) {
    std::promise<platform::HWND> created;
    std::thread receiver([&created, spin = state.range(0)] {
        platform::SetMessageWaitSpin(std::chrono::microseconds(spin));
        platform::WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &Answer;
        windowClass.lpszClassName = u"SendBench";
        platform::RegisterClass(&windowClass);
        created.set_value(platform::CreateWindow(u"SendBench", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
        platform::MSG message{};
        while (platform::GetMessage(&message, nullptr, 0, 0) > 0) platform::DispatchMessage(&message);
    });
    const platform::HWND window = created.get_future().get();
    for (auto _ : state) {
        for (int i = 0; i < kWidgets + 2; ++i) {
            benchmark::DoNotOptimize(platform::SendMessage(window, platform::WM_USER, 0, 0));
        }
    }
    platform::PostMessage(window, platform::WM_QUIT, 0, 0);
    receiver.join();
}
BENCHMARK(BM_CrossThreadSends)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// A second thread that lays icon n into one shared area on request n, as the simulated service does, with
// the hand-off cut down to two atomics each thread spins on (yielding now and then, so that neither thread
// starves the other of a core).
class IconLayer {
public:
    IconLayer() = default;
    ~IconLayer() {
        stop_.store(true);
        thread_.join();
    }
    IconLayer(const IconLayer&) = delete;
    IconLayer& operator=(const IconLayer&) = delete;

    // Asks for the next icon and waits until it lies in the area.
    const std::uint8_t* lay() {
        requested_.store(++request_, std::memory_order_release);
        WaitFor([&] { return laid_.load(std::memory_order_acquire) == request_; });
        return area_.data();
    }

private:
    template <class Ready>
    static void WaitFor(const Ready& ready) {
        for (int look = 1; !ready(); ++look) {
            if (look % 1024 == 0) std::this_thread::yield();
        }
    }

    void serve() {
        for (int served = 0;;) {
            WaitFor([&] { return requested_.load(std::memory_order_acquire) != served || stop_.load(); });
            if (stop_.load()) return;
            served = requested_.load(std::memory_order_acquire);
            std::memcpy(area_.data(), icons_[static_cast<std::size_t>(served % kWidgets)].data(), area_.size());
            laid_.store(served, std::memory_order_release);
        }
    }

    static std::vector<std::vector<std::uint8_t>> Icons() {
        std::vector<std::vector<std::uint8_t>> icons;
        for (int id = 0; id < kWidgets; ++id) icons.emplace_back(sim::kIconDataBytes, static_cast<std::uint8_t>(id));
        return icons;
    }

    const std::vector<std::vector<std::uint8_t>> icons_ = Icons();
    std::vector<std::uint8_t> area_ = std::vector<std::uint8_t>(sim::kIconDataBytes);
    std::atomic<int> requested_{0};
    std::atomic<int> laid_{0};
    std::atomic<bool> stop_{false};
    int request_ = 0;
    std::thread thread_{[this] { serve(); }};  // last: starts once everything it reads is made
};

void BM_CrossCoreIconCopies(benchmark::State& state) {
    IconLayer layer;
    std::array<std::uint8_t, sim::kIconDataBytes> copy{};
    for (auto _ : state) {
        for (int i = 0; i < kWidgets; ++i) {
            std::memcpy(copy.data(), layer.lay(), copy.size());
            benchmark::DoNotOptimize(copy.data());
        }
    }
}
BENCHMARK(BM_CrossCoreIconCopies)->Unit(benchmark::kMicrosecond);

void BM_CrossCoreIconLoads(benchmark::State& state) {
    IconLayer layer;
    const std::vector<std::uint8_t> list(5000, 1);
    std::array<std::uint8_t, 5000> listCopy{};
    std::array<std::uint8_t, sim::kIconDataBytes> iconCopy{};
    for (auto _ : state) {
        std::memcpy(listCopy.data(), list.data(), listCopy.size());
        benchmark::DoNotOptimize(listCopy.data());
        for (int i = 0; i < kWidgets; ++i) {
            std::memcpy(iconCopy.data(), layer.lay(), iconCopy.size());
            boost::intrusive_ptr<ondrel::Image> icon(new ondrel::Image);
            icon->LoadMemory(iconCopy.data(), 64, 64, 32);
            icon->FlipVertical();
            benchmark::DoNotOptimize(icon.get());
        }
    }
}
BENCHMARK(BM_CrossCoreIconLoads)->Unit(benchmark::kMicrosecond);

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
