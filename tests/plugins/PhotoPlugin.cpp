// A photo library of our own for tests: answers the upload status that the test configured, recording each
// path it was asked about.

#include "PluginJournal.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct State {
    int result = 1;
    bool writeStatus = false;
    std::int32_t status = 0;
};
State& TheState() {
    static State state;
    return state;
}

}  // namespace

PARVEL_TEST_PLUGIN_JOURNAL

// The next answers: the call's result, and the status written into the buffer's first word when writeStatus.
PARVEL_TEST_PLUGIN_EXPORT void TestPhoto_Configure(int result, int writeStatus, std::int32_t status) {
    TheState() = State{result, writeStatus != 0, status};
}

PARVEL_TEST_PLUGIN_EXPORT int PAPIGetUploadStatus(const char16_t* path, unsigned char* buffer) {
    std::string line = "status ";
    for (const char16_t* c = path; *c != 0; ++c) line += static_cast<char>(*c < 0x80 ? *c : '?');
    testplugin::Record(line);
    const State& state = TheState();
    if (state.writeStatus) std::memcpy(buffer, &state.status, sizeof state.status);
    return state.result;
}
