// A request for a cached icon, carried through to its completion on the UI thread (the dispatcher's step builds
// the task's image), against the engine decoding the same 32 x 32 pixels alone: the loader's extra cost is the
// cache look-up, the post and the completion.

#include "AsyncIconLoader.h"
#include "IconLoader.h"

#include "platform/Gdi.h"
#include "platform/ShellFiles.h"
#include "tarnwell/ThreadDispatcher.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Orvo::Services::Launcher::AsyncIconLoader;
using Orvo::Services::Launcher::IconLoader;

constexpr int kSide = 32;
const Bstrlib::BString kPath(u"\\Windows\\notes.exe");

// Every path has a 32 x 32 icon, half of it transparent.
void InstallIconProvider() {
    platform::shell_simulation::SetIconProvider([](std::u16string_view) {
        std::vector<std::uint32_t> colour(kSide * kSide);
        std::vector<bool> mask(colour.size());
        for (std::size_t index = 0; index < colour.size(); ++index) {
            colour[index] = static_cast<std::uint32_t>(index * 2654435761u) & 0x00FFFFFF;
            mask[index] = index % 2 == 0;
        }
        return platform::icon_simulation::CreateIcon(kSide, kSide, colour, mask);
    });
}

void CachedRequestIcon(benchmark::State& state) {
    InstallIconProvider();
    CThreadDispatcher dispatcher;
    CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
    IconLoader::Settings settings;
    settings.firstThreadDelay = 0;
    IconLoader loader(settings);
    loader.RequestIcon(nullptr, kPath);
    while (loader.CachedPaths().empty()) std::this_thread::yield();
    const boost::intrusive_ptr<AsyncIconLoader> task(new AsyncIconLoader);
    for (auto _ : state) {
        loader.RequestIcon(task.get(), kPath);
        dispatcher.ProcessOne();
        benchmark::DoNotOptimize(task->GetImage().get());
    }
    if (task->GetImage() == nullptr || task->GetImage()->GetWidth() != kSide) state.SkipWithError("no icon");
    CThreadDispatcher::UnregisterMainDispatcher();
}
BENCHMARK(CachedRequestIcon);

void BareLoadMemory(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(kSide * kSide);
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        pixels[index] = (static_cast<std::uint32_t>(index * 2654435761u) & 0x00FFFFFF) | (index % 2 == 0 ? 0 : 0xFF000000u);
    }
    for (auto _ : state) {
        boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
        image->LoadMemory(reinterpret_cast<const unsigned char*>(pixels.data()), kSide, kSide, 32);
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BareLoadMemory);

}  // namespace
