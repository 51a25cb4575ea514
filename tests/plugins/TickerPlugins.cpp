// The two ticker libraries of our own for tests, one source built twice: DROSK_TICKER gives the sibling
// library called by ordinals (the plugin table names them), MORVEK_TICKER the outside library called by
// name. Each hands out the raw entry bytes the test gave it, then reports no entry until given another.

#include "PluginJournal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct State {
    std::vector<unsigned char> entry;
    bool pending = false;
    unsigned speed = 100;
};
State& TheState() {
    static State state;
    return state;
}

int HandOut(void* buffer, std::size_t size) {
    State& state = TheState();
    testplugin::Record("get");
    if (!state.pending) return 0;
    std::memcpy(buffer, state.entry.data(), std::min(size, state.entry.size()));
    state.pending = false;
    return 1;
}

}  // namespace

PARVEL_TEST_PLUGIN_JOURNAL

// The next entry, as the bytes of the record (shorter records leave the rest of the buffer as it was).
PARVEL_TEST_PLUGIN_EXPORT void TestTicker_SetEntry(const unsigned char* bytes, std::size_t size) {
    TheState().entry.assign(bytes, bytes + size);
    TheState().pending = true;
}

#ifdef DROSK_TICKER
PARVEL_TEST_PLUGIN_EXPORT void TestTicker_SetSpeed(unsigned speed) { TheState().speed = speed; }
PARVEL_TEST_PLUGIN_EXPORT int DroskTicker_GetEntry(unsigned char* buffer) { return HandOut(buffer, 2052); }
PARVEL_TEST_PLUGIN_EXPORT unsigned DroskTicker_GetScrollSpeed() {
    testplugin::Record("speed");
    return TheState().speed;
}
PARVEL_TEST_PLUGIN_EXPORT void DroskTicker_Launch(const char* text) { testplugin::Record(std::string("launch ") + text); }
#endif

#ifdef MORVEK_TICKER
PARVEL_TEST_PLUGIN_EXPORT int GetNextEntry(unsigned char* record) { return HandOut(record, 2044); }
PARVEL_TEST_PLUGIN_EXPORT int OnDetailClick(std::uint32_t id) {
    testplugin::Record("detail " + std::to_string(id));
    return 1;
}
#endif
