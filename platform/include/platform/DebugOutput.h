#pragma once
// The platform's debug print: every diagnostic of the system ends here.
// The sink is replaceable (tests capture it); the default writes UTF-8 to stderr.

#include <functional>
#include <string_view>

namespace platform {

using DebugOutputSink = std::function<void(std::u16string_view text)>;

// Writes text to the current sink as it stands (no line feed is added). Thread-safe.
void OutputDebugString(std::u16string_view text);

// Replaces the sink; an empty function restores the default. Returns the previous sink.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

}  // namespace platform
