// The foundation's consistency reports join the engine's assertion trace as soon as the engine is loaded: the
// script runtime's checks under the engine module's source name, and the watched registry values' under their
// own. The host hears them through Debug::OnTrace with the engine's own reports.

#include "ondrel/Debug.h"
#include "platform/Text.h"
#include "Registry/AssertReporter.h"
#include "tarnwell/swig/Runtime.h"

namespace {

// The runtime names its own source file; reports carry the script module's name instead.
void ReportRuntimeCheck(const char* expression, const char* /*file*/, int line) {
    ondrel::Debug::AssertFailure(platform::Utf8ToUtf16(expression).c_str(), u".\\swig\\ondrelluabindings", line);
}

[[maybe_unused]] const bool g_routed = [] {
    SWIG_Lua_SetAssertHandler(&ReportRuntimeCheck);
    Parvel::Services::SetAssertReporter(&ondrel::Debug::AssertFailure);
    return true;
}();

}  // namespace
