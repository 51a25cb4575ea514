// Fuzzes what the music player reads from the audio program's published values: the first byte picks the watch
// index (any number, not only 0-14), the rest is the value's bytes. Besides staying free of faults: a change
// posts at most one handler, and none for the values without reaction (3-7) or an index above 14.

#include "audio/Melc.h"
#include "music/MusicPlayer.h"
#include "tarnwell/ThreadDispatcher.h"

#include <cstdlib>

namespace {

using Parvel::Services::Melvane::MusicPlayer;

// A player without watches: the fuzzer hands it the values itself.
MusicPlayer& Player() {
    static Parvel::Services::Media::Melc engine;
    static const std::shared_ptr<MusicPlayer> player = MusicPlayer::Create(
        engine, [](platform::HKEY, const char16_t*, const char16_t*, platform::REGISTRYNOTIFYCALLBACK,
                   platform::DWORD_PTR, platform::HREGNOTIFY*) { return platform::E_INVALIDARG; });
    return *player;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    MusicPlayer& player = Player();
    // The posted handlers are counted and dropped unrun with the dispatcher: running them would start the audio
    // program.
    CThreadDispatcher dispatcher;
    CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
    int posts = 0;
    dispatcher.RequestPosted.connect([&posts] { ++posts; });
    const std::size_t index = data[0];
    player.OnValueChanged(index, data + 1, static_cast<platform::UINT>(size - 1));
    CThreadDispatcher::UnregisterMainDispatcher();
    if (posts > 1) std::abort();
    if (posts != 0 && (index > 14 || (index >= 3 && index <= 7))) std::abort();
    return 0;
}
