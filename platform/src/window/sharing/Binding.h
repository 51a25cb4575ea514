#pragma once
// Listening sockets at their paths in the runtime folder, as their serving threads bind and keep them: a path is
// taken only where nothing lies or a socket that nobody listens on (left by a process that died); anything else
// there (a file, a link, a folder, another program's socket) is never removed, and is told instead.

#include "Wire.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::window::sharing {

// A non-blocking listening socket and the path as its bind left it.
struct ListeningSocket {
    int socket;
    BoundPath bound;
};

// What an attempt to listen at a path came to.
struct ListenOutcome {
    std::optional<ListeningSocket> listening;
    // Without a socket: why, as words that follow the path ("is a regular file, ..."); empty when the runtime
    // folder itself is missing or not private, which its keeper tells.
    std::string problem;
    // Without a socket: another process listens at the path (it answered, or its backlog is full); it may still
    // give the path up (a program that is ending).
    bool live = false;
    // Without a socket: the runtime folder is missing (being put back, as its keeper does within its period).
    bool folderMissing = false;
};

// Binds a non-blocking listening socket with the backlog at the path, in a runtime folder that is a real folder
// of this user that only this user may enter. The socket appears at the path only once it listens (it is bound
// at a temporary name in the folder, then linked to the path, which fails if anything lies there), so a socket
// file at the path that refuses connections is stale: it is removed first (while the path still names the file
// that refused), under the runtime folder's take-over lock, so it is never a socket another listener linked in
// its place; nothing else is ever removed or changed. Of listeners racing for one free path or one stale socket,
// one takes the path and the others find it live. The new socket carries the sticky bit, so no clean-up of the
// runtime folder removes it while it is listened on.
ListenOutcome ListenAt(const std::filesystem::path& path, int backlog);

// The debug output's line for a listener of `who` ("Device events") whose path `problem` keeps it from, and
// what that costs ("no device event reaches this program").
std::string ProblemLine(const char* who, const std::filesystem::path& path, const std::string& problem,
                        const char* cost);

// Writes the problem's line (ProblemLine) on the debug output unless it is the one told last, kept in `told`; an
// empty problem says nothing and lets the next one be told again.
void TellOnce(std::string& told, const char* who, const std::filesystem::path& path, const std::string& problem,
              const char* cost);

// When a serving thread looks at its sockets' paths next (on the host's time, as files do not follow the clock
// in force): every 2 s, as the runtime files' keeper looks at the folder; every 100 ms while the folder is
// missing, so a socket is back right after the keeper puts the folder back.
class LookSchedule {
public:
    // Milliseconds until the next look (0 when due): the most a serving thread may wait.
    int MillisecondsLeft() const;
    bool Due() const { return MillisecondsLeft() == 0; }
    // A look was made; `soon` when it found the folder missing.
    void Looked(bool soon);

private:
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

}  // namespace platform::window::sharing
