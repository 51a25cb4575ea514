#pragma once
// Standard error as the default debug output writes it: each text arrives whole or not at all, texts of several
// threads one after another, and no text waits on the output's reader for more than a moment, so a reader that
// stopped (a full pipe nobody reads, a terminal held with Ctrl-S, a log collector that stalls) costs texts,
// never the writer's progress.

#include <chrono>
#include <string_view>

namespace platform::debug_output {

// How long a text waits for its turn and for a reader that takes nothing. Once one was dropped, later texts do
// not wait at all until one gets through; that one is preceded by a line saying how many were dropped.
constexpr std::chrono::milliseconds kReaderWait{200};

// Writes the text to standard error as above. A text is begun only when its reader has room for all of it (a
// text longer than the channel holds: when the channel is empty); one the reader slows within goes on ahead of
// the next text. A write that fails (no reader: EPIPE; EIO; a full disk) drops the rest of it. Thread-safe;
// never changes the flags of the file description it shares with other processes.
void WriteToStandardError(std::string_view text);

}  // namespace platform::debug_output
