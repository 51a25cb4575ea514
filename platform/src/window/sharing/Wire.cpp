#include "Wire.h"

#include "platform/Clock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform::window::sharing {
namespace {

// How often a wait looks at its deadline; the deadline itself is on the clock in force.
constexpr int kSliceMilliseconds = 20;

bool WaitFor(int socket, short events, KeepWaiting keepWaiting, const void* context) {
    for (;;) {
        pollfd ready{socket, events, 0};
        const int result = ::poll(&ready, 1, kSliceMilliseconds);
        if (result > 0) return true;
        if (result < 0 && errno != EINTR) return false;
        if (!keepWaiting(context)) return false;
    }
}

}  // namespace

std::optional<sockaddr_un> Address(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

Deadline DeadlineIn(DWORD milliseconds) {
    return Deadline{CurrentClock().Counter() + MillisecondsToTicks(milliseconds)};
}

bool BeforeDeadline(const void* deadline) {
    return CurrentClock().Counter() < static_cast<const Deadline*>(deadline)->ticks;
}

DWORD MillisecondsLeft(const Deadline& deadline) {
    const std::int64_t left = deadline.ticks - CurrentClock().Counter();
    if (left <= 0) return 0;
    const std::int64_t frequency = CurrentClock().Frequency();
    return static_cast<DWORD>(std::min<std::int64_t>((left * 1000 + frequency - 1) / frequency, UINT32_MAX));
}

Connection ConnectWithin(const sockaddr_un& address, DWORD milliseconds) {
    const bool waits = milliseconds > 0;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (waits ? 0 : SOCK_NONBLOCK), 0);
    if (socket < 0) return Connection{Reach::Failed};
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);
    const Deadline deadline = DeadlineIn(milliseconds);
    int error = 0;
    for (DWORD left = milliseconds;;) {
        // A blocking connect to a Unix socket whose backlog is full sleeps in the listener's queue until a place
        // is its turn or the send time-out ends (EAGAIN). A non-blocking one answers EAGAIN at once.
        const timeval limit{static_cast<time_t>(left / 1000), static_cast<suseconds_t>(left % 1000 * 1000)};
        if (waits && ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0) {
            error = errno;
            break;
        }
        error = ::connect(socket, raw, sizeof address) == 0 ? 0 : errno;
        if (error != EINTR) break;
        // A signal ended the wait early: the rest of the time is waited for.
        left = MillisecondsLeft(deadline);
        if (left == 0) {
            error = EAGAIN;
            break;
        }
    }
    // The caller's reads and writes wait in slices of their own; the socket never blocks them.
    if (error == 0 && waits) {
        const int flags = ::fcntl(socket, F_GETFL);
        if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0) error = errno;
    }
    if (error == 0) return Connection{Reach::Connected, socket};
    ::close(socket);
    return Connection{error == EAGAIN ? Reach::Busy : error == ECONNREFUSED ? Reach::Refused : Reach::Failed};
}

std::optional<BoundPath> IdentifyBound(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return std::nullopt;
    return BoundPath{path, status.st_dev, status.st_ino};
}

bool StillNamesBound(const BoundPath& bound) {
    // lstat: a link at the path is never the socket, even one that leads to it (and removing it would remove
    // another program's link).
    struct stat status {};
    return ::lstat(bound.path.c_str(), &status) == 0 && status.st_dev == bound.device && status.st_ino == bound.inode;
}

void RemoveIfStillBound(const BoundPath& bound) {
    // Another listener that took the path has bound a new file there; that one stays. The look and the removal
    // are two steps: only a listener that replaces the path in the instant between them goes unseen.
    if (StillNamesBound(bound)) ::unlink(bound.path.c_str());
}

bool IsSameUserPeer(int socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

bool ReadAll(int socket, void* buffer, std::size_t size, KeepWaiting keepWaiting, const void* context) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    while (size > 0) {
        if (!WaitFor(socket, POLLIN, keepWaiting, context)) return false;
        const ssize_t count = ::recv(socket, bytes, size, MSG_DONTWAIT);
        if (count == 0) return false;
        if (count < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return false;
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool WriteAll(int socket, const void* buffer, std::size_t size, KeepWaiting keepWaiting, const void* context) {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    while (size > 0) {
        if (!WaitFor(socket, POLLOUT, keepWaiting, context)) return false;
        // MSG_NOSIGNAL: a peer that gave up must not end this process with SIGPIPE.
        const ssize_t count = ::send(socket, bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return false;
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace platform::window::sharing
