#pragma once
// A TCP listener on 127.0.0.1 for one client, on an ephemeral port unless a port is asked for. Waiting for a
// client gives up after 30 seconds and reads time out after ten, so that a missing connection or record fails
// the test instead of hanging it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace logtest {

class LoopbackListener {
public:
    explicit LoopbackListener(std::uint16_t port = 0, int backlog = 4) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int reuse = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, backlog) != 0) {
            Close(listener_);
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }

    ~LoopbackListener() {
        Close(staller_);
        Close(client_);
        Close(listener_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool listening() const { return listener_ >= 0; }
    std::uint16_t port() const { return port_; }

    // Takes the next connection, waiting for it (a connection request the kernel dropped is retried after one,
    // three, seven... seconds); the previous client's connection ends.
    bool Accept() {
        Close(client_);
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 30000) != 1) return false;
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client_ < 0) return false;
        const timeval timeout{10, 0};
        ::setsockopt(client_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        return true;
    }

    // Exactly count bytes, or fewer when the connection ends or the read times out.
    std::string Read(std::size_t count) const {
        std::string bytes(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            const ssize_t result = ::recv(client_, bytes.data() + got, count - got, 0);
            if (result <= 0) break;
            got += static_cast<std::size_t>(result);
        }
        bytes.resize(got);
        return bytes;
    }

    // Ends the accepted connection (the peer of the sink goes away).
    void Disconnect() { Close(client_); }

    // For a listener with a backlog of 0: connects a client of the test's own that is not accepted, so the
    // backlog is full and the kernel drops the next client's connection requests (its connect stalls).
    bool Stall() {
        staller_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(staller_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

    // Takes the stalling client off the backlog and ends it: the stalled client's next request gets in.
    void Release() {
        const int stalled = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (stalled >= 0) ::close(stalled);
        Close(staller_);
    }

private:
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    int listener_ = -1;
    int client_ = -1;
    int staller_ = -1;  // the test's own client that fills the backlog
    std::uint16_t port_ = 0;
};

}  // namespace logtest
