#pragma once
// The ticker's end of its pacing socket: a stream connection to a program of the same user, read and written a
// line at a time.

#include <optional>
#include <string>

namespace parvel_device {

class PacingSocket {
public:
    // How long Connect waits at most for a listener whose backlog is full.
    static constexpr long kConnectSeconds = 10;

    // Connected to the socket at `path` when a program of this user listens there and has a place for the
    // connection within kConnectSeconds.
    static std::optional<PacingSocket> Connect(const char* path);

    PacingSocket(PacingSocket&& other) noexcept;
    PacingSocket& operator=(PacingSocket&&) = delete;
    ~PacingSocket();

    // The next line without its line feed; nullopt once the socket has closed.
    std::optional<std::string> ReadLine();
    // Sends the text and a line feed; false when the socket has closed.
    bool WriteLine(const std::string& text);

private:
    explicit PacingSocket(int socket) : socket_(socket) {}
    bool PeerIsThisUser() const;

    int socket_;
};

}  // namespace parvel_device
