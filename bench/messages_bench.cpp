// Cost of the window system's message path: posting and dispatching on one thread, and posting from other
// threads to a window whose owner drains it.

#include "platform/Window.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace {

using namespace platform;

constexpr UINT kWork = WM_USER + 2;
constexpr int kMessages = 1000000;

std::int64_t g_handled = 0;

LRESULT CountingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kWork) {
        ++g_handled;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow() {
    static const ATOM atom = [] {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &CountingProcedure;
        windowClass.lpszClassName = u"BenchCountingWindow";
        return RegisterClass(&windowClass);
    }();
    benchmark::DoNotOptimize(atom);
    return CreateWindow(u"BenchCountingWindow", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

void DrainAll() {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// A million posts, then a million retrievals and dispatches: the queue at its deepest.
void BM_PostThenDispatch(benchmark::State& state) {
    const HWND hwnd = MakeWindow();
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) PostMessage(hwnd, kWork, 0, i);
        DrainAll();
    }
    DestroyWindow(hwnd);
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_PostThenDispatch)->Unit(benchmark::kMillisecond);

// Post one, dispatch one, a million times: the shallow queue of a busy UI thread.
void BM_PostAndDispatchEach(benchmark::State& state) {
    const HWND hwnd = MakeWindow();
    MSG msg{};
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            PostMessage(hwnd, kWork, 0, i);
            PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
            DispatchMessage(&msg);
        }
    }
    DestroyWindow(hwnd);
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_PostAndDispatchEach)->Unit(benchmark::kMillisecond);

// A million messages posted by N other threads while the owner takes them with GetMessage.
void BM_CrossThreadPost(benchmark::State& state) {
    const int posters = static_cast<int>(state.range(0));
    const HWND hwnd = MakeWindow();
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < posters; ++t) {
            threads.emplace_back([hwnd, count = kMessages / posters] {
                for (int i = 0; i < count; ++i) PostMessage(hwnd, kWork, 0, i);
            });
        }
        MSG msg{};
        for (int received = 0; received < kMessages / posters * posters; ++received) {
            GetMessage(&msg, nullptr, 0, 0);
            DispatchMessage(&msg);
        }
        for (std::thread& thread : threads) thread.join();
    }
    DestroyWindow(hwnd);
    state.SetItemsProcessed(state.iterations() * (kMessages / posters * posters));
}
BENCHMARK(BM_CrossThreadPost)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
