#pragma once
// One connection the scripted HTTP server accepted, plain or TLS: the server reads requests and writes its
// scripted bytes through it alike.

#include <openssl/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace testkit {

class TestCertificate;

class ServerLink {
public:
    virtual ~ServerLink() = default;
    // Whether bytes (or the peer's close) wait, after waiting at most `limit`.
    virtual bool Readable(std::chrono::milliseconds limit) = 0;
    // Reads what waits into buffer; 0 or less when the peer closed or the connection failed.
    virtual long Receive(char* buffer, std::size_t capacity) = 0;
    // Whether the peer closed the connection; call only when Readable.
    virtual bool PeerClosed() = 0;
    // Writes all the bytes; false when the connection failed.
    virtual bool Send(const std::string& bytes) = 0;
};

// The link over an accepted socket, which it closes.
std::unique_ptr<ServerLink> PlainLink(int socket);

// The server side of TLS connections with one identity.
class TlsAcceptor {
public:
    explicit TlsAcceptor(const TestCertificate& identity);
    ~TlsAcceptor();
    TlsAcceptor(const TlsAcceptor&) = delete;
    TlsAcceptor& operator=(const TlsAcceptor&) = delete;

    // Completes the handshake on an accepted socket, which the link then owns; null (the socket closed) when
    // the handshake fails, as it does for a client that does not trust the identity.
    std::unique_ptr<ServerLink> Accept(int socket);

private:
    SSL_CTX* context_ = nullptr;
};

}  // namespace testkit
