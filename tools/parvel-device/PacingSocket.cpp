#include "PacingSocket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace parvel_device {
namespace {

// How long the connect waits for a place in the pacing program's backlog.
constexpr timeval kConnectLimit{PacingSocket::kConnectSeconds, 0};
// Once connected, a write waits as long as the pacing program takes to read.
constexpr timeval kNoLimit{0, 0};

}  // namespace

std::optional<PacingSocket> PacingSocket::Connect(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) return std::nullopt;
    std::strcpy(address.sun_path, path);
    PacingSocket pacing(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (pacing.socket_ < 0 ||
        ::setsockopt(pacing.socket_, SOL_SOCKET, SO_SNDTIMEO, &kConnectLimit, sizeof kConnectLimit) != 0) {
        return std::nullopt;
    }
    // A full backlog: the connect waits in line there until the send time-out ends it (EAGAIN); a signal that
    // ends it early ends the attempt too.
    if (::connect(pacing.socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::setsockopt(pacing.socket_, SOL_SOCKET, SO_SNDTIMEO, &kNoLimit, sizeof kNoLimit) != 0 ||
        !pacing.PeerIsThisUser()) {
        return std::nullopt;
    }
    return pacing;
}

PacingSocket::PacingSocket(PacingSocket&& other) noexcept : socket_(std::exchange(other.socket_, -1)) {}

PacingSocket::~PacingSocket() {
    if (socket_ >= 0) ::close(socket_);
}

std::optional<std::string> PacingSocket::ReadLine() {
    std::string line;
    char unit = 0;
    for (;;) {
        const ssize_t read = ::recv(socket_, &unit, 1, 0);
        if (read == 0 || (read < 0 && errno != EINTR)) return std::nullopt;
        if (read < 0) continue;
        if (unit == '\n') return line;
        line.push_back(unit);
    }
}

bool PacingSocket::WriteLine(const std::string& text) {
    const std::string line = text + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t written = ::send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

bool PacingSocket::PeerIsThisUser() const {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket_, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace parvel_device
