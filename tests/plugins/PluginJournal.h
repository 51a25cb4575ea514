#pragma once
// What every test plugin shares: a journal of the calls it received, one line each, that tests read through the
// plugin's own exports. Each plugin file has its own copy (a test loads several at once).

#include <string>

namespace testplugin {

inline std::string& Journal() {
    static std::string journal;
    return journal;
}

inline void Record(const std::string& line) { Journal() += line + "\n"; }

}  // namespace testplugin

#define PARVEL_TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The journal and its reset, exported by every test plugin.
#define PARVEL_TEST_PLUGIN_JOURNAL                                                         \
    PARVEL_TEST_PLUGIN_EXPORT const char* TestPlugin_Journal() { return testplugin::Journal().c_str(); } \
    PARVEL_TEST_PLUGIN_EXPORT void TestPlugin_ClearJournal() { testplugin::Journal().clear(); }
