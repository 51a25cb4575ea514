// Fuzzes movie loading as a whole: the input's first byte picks the form (even: binary, odd: XML), the rest
// is the document. It is loaded as the host loads a movie, played for a few frames and unloaded; every
// outcome is fine except a fault, a leak, an escaped exception or the process ending.
//
// The host is headless: no window (the movie's render triggers go to this thread's queue and are dropped),
// no stage, and a manual clock, so every step is a due frame. Scripts in the input run with a budget of
// instructions per call and without `quit`, which would end the process by design.

#include "FuzzDevice.h"

#include "ondrel/Movie.h"
#include "ondrel/RenderContext.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <boost/intrusive_ptr.hpp>
#include <lua.hpp>

#include <atomic>
#include <new>

namespace {

constexpr int kFrames = 4;
constexpr int kInstructionBudget = 1 << 20;

// Time moves only by Sleep and by whole frames.
class FrameClock final : public platform::Clock {
public:
    static constexpr std::int64_t kFrequency = 65536;
    static constexpr std::int64_t kFrameTicks = 2184;

    std::int64_t Counter() const override { return ticks_.load(); }
    std::int64_t Frequency() const override { return kFrequency; }
    void Sleep(platform::DWORD milliseconds) override { ticks_ += kFrequency * milliseconds / 1000 + 1; }
    bool IsManual() const override { return true; }
    void NextFrame() { ticks_ += kFrameTicks; }

private:
    std::atomic<std::int64_t> ticks_{0};
};

void EndRunawayScript(lua_State* state, lua_Debug* /*unused*/) { luaL_error(state, "instruction budget spent"); }

void SandboxScripts(lua_State* state) {
    lua_pushnil(state);
    lua_setglobal(state, "quit");
    lua_sethook(state, EndRunawayScript, LUA_MASKCOUNT, kInstructionBudget);
}

void DropPostedMessages() {
    platform::MSG message{};
    while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
    }
}

void Play(const char16_t* path, FrameClock& clock) {
    boost::intrusive_ptr<ondrel::Movie> movie(new ondrel::Movie());
    movie->Initialize(nullptr);
    movie->OnLuaStateCreated.Connect(&SandboxScripts);
    ondrel::RenderContext context;
    try {
        if (movie->Load(path, u"en-us", false)) {
            for (int frame = 0; frame < kFrames; ++frame) {
                clock.NextFrame();
                movie->UpdateAndRender(nullptr, &context);
            }
        }
    } catch (const std::bad_alloc&) {
        // A script that asks for more memory than there is: the host's outermost handler deals with it.
    }
    movie.reset();
    DropPostedMessages();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzDevice device;
    static FrameClock clock;
    static const bool installed = (platform::InstallClock(&clock), true);
    (void)installed;
    if (size == 0) {
        return 0;
    }
    const bool binary = data[0] % 2 == 0;
    const char* name = binary ? "input.ondrel" : "input.odv";
    device.Write(name, data + 1, size - 1);
    Play(binary ? u"\\input.ondrel" : u"\\input.odv", clock);
    return 0;
}
