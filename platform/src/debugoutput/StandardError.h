#pragma once
// Standard error as the default debug output writes it: no text waits on the output's reader for more than a
// moment, so a reader that stopped (a full pipe nobody reads, a terminal held with Ctrl-S, a log collector that
// stalls) costs texts, never the writer's progress.

#include <chrono>
#include <string_view>

namespace platform::debug_output {

// How long a text waits for a reader that takes nothing. Once one was dropped, later texts do not wait at all
// until one gets through; that one is preceded by a line saying how many were dropped.
constexpr std::chrono::milliseconds kReaderWait{200};

// Writes the text to standard error as above; a write that fails (no reader: EPIPE; EIO; a full disk) drops the
// rest of it. Thread-safe; holds no lock while it waits, and never changes the flags of the file description it
// shares with other processes: a pipe or terminal is written through a non-blocking description of its own.
void WriteToStandardError(std::string_view text);

}  // namespace platform::debug_output
