/*
 * Carries a test server's bytes over an accepted socket, either directly with recv and send or
 * through OpenSSL. PlainLink wraps the socket at once, while TlsAcceptor::Accept first completes a
 * handshake from its shared SSL_CTX. Either link owns its socket and closes it when destroyed.
 * PeerClosed peeks at the next byte without consuming it, so a later Receive still gets that byte.
 */
#include "kit/ServerLink.h"

#include "kit/TestCertificate.h"

#include <openssl/ssl.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace testkit {
namespace {

// A TLS read that must wait for the rest of a record gives up after this, so a peer that stalls cannot hold the
// server thread.
constexpr int kSocketTimeoutSeconds = 5;

// A hang-up or error also makes poll return above 0, though only POLLIN is asked for, so a close
// counts as readable; a timeout gives 0 and a failed poll -1, both false.
bool SocketReadable(int socket, std::chrono::milliseconds limit) {
    pollfd readable{socket, POLLIN, 0};
    return ::poll(&readable, 1, static_cast<int>(limit.count())) > 0;
}

class Plain : public ServerLink {
public:
    explicit Plain(int socket) : socket_(socket) {}
    ~Plain() override { ::close(socket_); }

    bool Readable(std::chrono::milliseconds limit) override { return SocketReadable(socket_, limit); }
    long Receive(char* buffer, std::size_t capacity) override { return ::recv(socket_, buffer, capacity, 0); }
    bool PeerClosed() override {
        char byte;
        return ::recv(socket_, &byte, 1, MSG_PEEK) <= 0;
    }
    bool Send(const std::string& bytes) override {
        return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

private:
    int socket_;
};

class Tls : public ServerLink {
public:
    Tls(SSL* ssl, int socket) : ssl_(ssl), socket_(socket) {}
    ~Tls() override {
        SSL_shutdown(ssl_);
        // SSL_free leaves the descriptor open, because SSL_set_fd does not hand over its
        // ownership; hence the separate close.
        SSL_free(ssl_);
        ::close(socket_);
    }

    // Bytes already decrypted wait without the socket being readable.
    bool Readable(std::chrono::milliseconds limit) override {
        return SSL_pending(ssl_) > 0 || SocketReadable(socket_, limit);
    }
    // When a decrypted record is larger than capacity, the rest stays inside ssl_, where Readable
    // finds it through SSL_pending.
    long Receive(char* buffer, std::size_t capacity) override {
        return SSL_read(ssl_, buffer, static_cast<int>(capacity));
    }
    bool PeerClosed() override {
        char byte;
        return SSL_peek(ssl_, &byte, 1) <= 0;
    }
    bool Send(const std::string& bytes) override {
        std::size_t written = 0;
        return SSL_write_ex(ssl_, bytes.data(), bytes.size(), &written) == 1 && written == bytes.size();
    }

private:
    SSL* ssl_;
    int socket_;
};

}  // namespace

std::unique_ptr<ServerLink> PlainLink(int socket) { return std::make_unique<Plain>(socket); }

TlsAcceptor::TlsAcceptor(const TestCertificate& identity) : context_(SSL_CTX_new(TLS_server_method())) {
    if (context_ == nullptr || SSL_CTX_use_certificate(context_, identity.Certificate()) != 1 ||
        SSL_CTX_use_PrivateKey(context_, identity.Key()) != 1) {
        // The destructor does not run when a constructor throws, so the context is freed here;
        // null is accepted.
        SSL_CTX_free(context_);
        throw std::runtime_error("cannot serve TLS with the test certificate");
    }
    // OpenSSL writes to the socket with write(): a client that went away must fail the write, not end the
    // test process.
    std::signal(SIGPIPE, SIG_IGN);
}

TlsAcceptor::~TlsAcceptor() { SSL_CTX_free(context_); }

std::unique_ptr<ServerLink> TlsAcceptor::Accept(int socket) {
    // Set before SSL_accept so that each socket wait of the handshake is bounded too; the limits
    // stay for the link's later reads and writes.
    timeval timeout{kSocketTimeoutSeconds, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    SSL* ssl = SSL_new(context_);
    if (ssl == nullptr || SSL_set_fd(ssl, socket) != 1 || SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        ::close(socket);
        return nullptr;
    }
    return std::make_unique<Tls>(ssl, socket);
}

}  // namespace testkit
