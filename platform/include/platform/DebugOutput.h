#pragma once
// The platform's debug print: every diagnostic of the system ends here.
// The sink is replaceable (tests capture it); the default writes UTF-8 to stderr outside the sink's lock, each
// text whole or not at all and one after another, never waiting on the output's reader for more than a moment (a
// reader that stopped costs texts, and the next text that gets through says how many in a line of its own). Output can also be discarded, as on a device with no debugger attached;
// writers that format their lines check IsDebugOutputEnabled first, so that silenced diagnostics cost nothing.

#include <functional>
#include <string_view>

namespace platform {

using DebugOutputSink = std::function<void(std::u16string_view text)>;

// Writes text to the current sink as it stands (no line feed is added). Thread-safe.
void OutputDebugString(std::u16string_view text);

// Replaces the sink (and ends discarding); an empty function restores the default. Returns the previous sink.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

// Drops every further text until a sink is set again. Returns the previous sink.
DebugOutputSink DiscardDebugOutput();

// Whether written text reaches a sink: false while output is discarded. Cheap and thread-safe.
bool IsDebugOutputEnabled();

}  // namespace platform
