// The cost of one published "position" reaching an onPositionChange listener (the broker's callback formats the
// texts, reads the duration and posts; the UI thread fires the event), against a bare watched-value round: the
// same write, a broker callback that only posts, and the post run on the UI thread.

#include "audio/CommandMailbox.h"
#include "audio/Melc.h"
#include "music/MusicPlayer.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/ThreadDispatcher.h"

#include <benchmark/benchmark.h>

namespace {

using Parvel::Services::Media::kInformationKey;
using Parvel::Services::Melvane::MusicPlayer;

class Listener {
public:
    void OnPosition(Bstrlib::BString, Bstrlib::BString, double fraction) { fraction_ += fraction; }
    double fraction_ = 0;
};

struct MainDispatcher {
    MainDispatcher() { CThreadDispatcher::RegisterMainDispatcher(&dispatcher); }
    ~MainDispatcher() { CThreadDispatcher::UnregisterMainDispatcher(); }
    CThreadDispatcher dispatcher;
};

// Writes the next position as the audio program would and runs what it brought on the UI thread.
void Round(CThreadDispatcher& dispatcher, platform::DWORD position) {
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"position", position);
    platform::WaitForRegistryNotifications();
    dispatcher.ProcessAll();
}

void BM_PositionToListener(benchmark::State& state) {
    MainDispatcher main;
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"duration", platform::DWORD{200});
    Parvel::Services::Media::Melc engine;
    const std::shared_ptr<MusicPlayer> player = MusicPlayer::Create(engine);
    Listener listener;
    player->onPositionChange.Connect(&listener, &Listener::OnPosition);
    platform::DWORD position = 0;
    for (auto _ : state) Round(main.dispatcher, ++position % 200);
    benchmark::DoNotOptimize(listener.fraction_);
}
BENCHMARK(BM_PositionToListener);

int g_rounds = 0;
void PostOnly(platform::HREGNOTIFY, platform::DWORD_PTR, const platform::BYTE*, platform::UINT) {
    CThreadDispatcher& dispatcher = CThreadDispatcher::GetMainDispatcher();
    dispatcher.Post(dispatcher.NextClientId(), [] { ++g_rounds; });
}

void BM_BareWatchedValueRound(benchmark::State& state) {
    MainDispatcher main;
    platform::HREGNOTIFY watch = nullptr;
    platform::RegistryNotifyCallback(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"position", &PostOnly, 0, &watch);
    platform::DWORD position = 0;
    for (auto _ : state) Round(main.dispatcher, ++position % 200);
    platform::RegistryCloseNotification(watch);
    benchmark::DoNotOptimize(g_rounds);
}
BENCHMARK(BM_BareWatchedValueRound);

}  // namespace
