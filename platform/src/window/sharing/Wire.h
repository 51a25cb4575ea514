#pragma once
// Socket plumbing of shared windows and device events: addresses, connects and whole reads and writes within
// deadlines, same-user peers, and the removal of a listening socket's path.

#include "platform/Types.h"

#include <sys/types.h>
#include <sys/un.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform::window::sharing {

// A Unix socket address for the path; nullopt when the path is too long for one.
std::optional<sockaddr_un> Address(const std::filesystem::path& path);

// True when the peer of a connected socket runs as this process's user.
bool IsSameUserPeer(int socket);

// Called while waiting: true to keep waiting, false to give up.
using KeepWaiting = bool (*)(const void* context);

// A moment on the clock in force (platform/Clock.h) by which a wait gives up.
struct Deadline {
    std::int64_t ticks;
};
// The moment the milliseconds from now.
Deadline DeadlineIn(DWORD milliseconds);
// A KeepWaiting whose context is a Deadline: true while it has not passed.
bool BeforeDeadline(const void* deadline);
// The milliseconds left until the deadline, rounded up; 0 once it has passed.
DWORD MillisecondsLeft(const Deadline& deadline);

// How a connect to a Unix socket path ended.
enum class Reach {
    Connected,  // the socket is connected (its peer may be of any user)
    Refused,    // a socket file is there but nothing listens on it: a stale one
    Busy,       // a live listener whose backlog stayed full for the whole time allowed
    Failed,     // anything else: no such path, not a socket, no socket to connect with
};
struct Connection {
    Reach reach;
    int socket = -1;  // when Connected: a non-blocking socket the caller closes
};

// Connects to the listener at the address, waiting at most the milliseconds for a place in its backlog (0: one
// try that never waits). The wait is one connect that blocks in the kernel's queue of those waiting for the
// listener, bounded by a send time-out, so the caller keeps its place in line (a connect tried again in slices
// lost it, as a place came free, to every client waiting there, and a flood of such clients kept it out). A
// listener that never accepts holds the caller no longer than the milliseconds, which run on the host's time
// (a manual clock does not shorten them).
Connection ConnectWithin(const sockaddr_un& address, DWORD milliseconds);

// The path a listening socket was bound to, as the bind left it. Another listener may take the path later
// (after removing it), so the path is this socket's only while it names the same file.
struct BoundPath {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
};

// The identity of the path just bound; nullopt when it cannot be read.
std::optional<BoundPath> IdentifyBound(const std::filesystem::path& path);
// Whether the path itself (not a link there) still names the socket file the bind made (not removed, moved away
// or replaced).
bool StillNamesBound(const BoundPath& bound);
// Removes the path only while it still names the socket file it was bound for. Called before the socket closes:
// a closed socket refuses connections, so another listener could take it for stale, replace it, and have its
// new socket removed here.
void RemoveIfStillBound(const BoundPath& bound);

// Reads or writes exactly size bytes, waiting for the socket in slices; false at end of stream, on an error,
// or when keepWaiting says to stop.
bool ReadAll(int socket, void* buffer, std::size_t size, KeepWaiting keepWaiting, const void* context);
bool WriteAll(int socket, const void* buffer, std::size_t size, KeepWaiting keepWaiting, const void* context);

}  // namespace platform::window::sharing
