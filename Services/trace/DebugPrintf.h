#pragma once
// The trace line of the music service and the favourite contacts: a 16-bit printf-style message (the
// platform's formatter) written to the debugger output as one line ending in CR LF.

#include "platform/Text.h"

#include <cstddef>
#include <string>

namespace Parvel::Services {

// The longest line DebugPrintf writes, CR LF included.
inline constexpr std::size_t kDebugLineLength = 256;

// Cuts the message so that it and CR LF fit kDebugLineLength units, appends CR LF and writes the line.
void WriteDebugLine(std::u16string message);

template <class... Args>
void DebugPrintf(const char16_t* format, const Args&... args) {
    WriteDebugLine(platform::Format(format, args...));
}

}  // namespace Parvel::Services
