#include "Wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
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
