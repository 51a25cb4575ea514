#pragma once
// The second sign of a held named mutex, one no file-system clean-up removes: while it holds the lock file, the
// holder also binds an abstract Unix socket (no file; it goes only with the socket) named after the effective
// user, the runtime folder's place (its parent with every link resolved, then its name) and the mutex's name. A lock file removed or replaced while its holder runs lets the next opener lock a new file; the sign still
// tells it that the name is held.

#include <filesystem>

namespace platform::instance {

enum class SignState {
    Made,           // bound and listening: the caller holds the sign's socket
    HeldElsewhere,  // a process of this user answers on the sign: the mutex is held there
    NotOurs,        // the name is bound, but no process of this user answers on it: no sign can be made
};
struct Sign {
    SignState state;
    int socket = -1;  // Made: the listening socket (non-blocking), which the holder closes when it lets go
};

// Makes the sign of the mutex `name` whose lock file lies in the runtime folder at `place`
// (settings::RuntimeFolder::place: one name for every spelling of the folder, and for a folder made again in the
// same place), or finds who holds it: a holder's sign is probed with one connect, which waits only while the
// sign's backlog is full, 0.25 s at most.
Sign MakeSign(const std::filesystem::path& place, const char16_t* name);

}  // namespace platform::instance
