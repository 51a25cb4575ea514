#pragma once
// The tickers' debug lines. A poll writes several of them, so nothing is formatted while debug output is
// discarded.

#include "platform/DebugOutput.h"
#include "platform/Text.h"

namespace Orvo::Services::RSSReader {

// Formats with the system's 16-bit formatter and writes the line to the debug output.
template <class... Args>
void Trace(const char16_t* format, const Args&... args) {
    if (!platform::IsDebugOutputEnabled()) return;
    platform::OutputDebugString(platform::Format(format, args...));
}

}  // namespace Orvo::Services::RSSReader
