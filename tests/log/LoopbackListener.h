#pragma once
// A TCP listener on 127.0.0.1 for one client, on an ephemeral port unless a port is asked for. Reads time out
// after ten seconds so that a missing record fails the test instead of hanging it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace logtest {

class LoopbackListener {
public:
    explicit LoopbackListener(std::uint16_t port = 0) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int reuse = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0) {
            Close(listener_);
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }

    ~LoopbackListener() {
        Close(client_);
        Close(listener_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool listening() const { return listener_ >= 0; }
    std::uint16_t port() const { return port_; }

    // Takes the connection that is waiting (the sink connects in its constructor, so it is already there).
    bool Accept() {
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

private:
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    int listener_ = -1;
    int client_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace logtest
