/*
 * Runs a small HTTP or HTTPS server on the loopback address, whose answers a test scripts and
 * whose requests it can inspect. One background thread accepts connections and serves them one
 * after another, so a second client waits while the first is being answered. For each complete
 * request it asks the script for a response, records the request, wakes waiting tests and then
 * sends the response step by step. The mutex guards the queue, the records and the stop flag,
 * which the thread rechecks between short waits so that destruction does not hang on an idle
 * client.
 */
#include "kit/ScriptedHttpServer.h"

#include "kit/ServerLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace testkit {
namespace {

// Longest single wait for a socket, and so roughly how long an idle server takes to notice that it
// should stop.
constexpr std::chrono::milliseconds kPoll(20);
constexpr std::size_t kMaxRequestBytes = 1 << 20;

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    // For " 12 " the first kept index is 1 and the last is 2, giving length 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Binds to port 0, so the system picks a free port, which getsockname then reads back into `port`.
// The socket is already listening on return, so a client can connect before the server thread
// first accepts. The caller owns the descriptor; on failure it is closed before the throw.
int Listen(std::uint16_t& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) {
        throw std::runtime_error("no socket");
    }
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0) {
        ::close(listener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

}  // namespace

std::vector<std::string> RecordedRequest::All(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [field, value] : headers) {
        if (EqualsIgnoringCase(field, name)) {
            values.push_back(value);
        }
    }
    return values;
}

std::optional<std::string> RecordedRequest::Header(const std::string& name) const {
    // For a repeated field the first value in order of arrival wins; All gives the rest.
    const auto values = All(name);
    return values.empty() ? std::nullopt : std::optional<std::string>(values.front());
}

ScriptedResponse ScriptedResponse::Plain(int status, std::vector<std::string> headers, std::string body) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\n";
    bool hasLength = false;
    for (const auto& line : headers) {
        head += line + "\r\n";
        // A length given by the caller is kept even if it disagrees with the body, which lets a
        // test send a wrong one. Header lines are passed without their line ending.
        hasLength = hasLength || EqualsIgnoringCase(line.substr(0, line.find(':')), "Content-Length");
    }
    if (!hasLength) {
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    head += "\r\n";
    return {{{std::chrono::milliseconds(0), head + body}}, true};
}

ScriptedResponse ScriptedResponse::Chunked(int status, std::vector<std::string> headers, const std::string& body,
                                           std::vector<std::size_t> chunkSizes) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nTransfer-Encoding: chunked\r\n";
    for (const auto& line : headers) {
        head += line + "\r\n";
    }
    // The head is a step of its own and so is each chunk, so a test can put a pause or a gate
    // before a particular one.
    ScriptedResponse response{{{std::chrono::milliseconds(0), head + "\r\n"}}, true};
    std::size_t at = 0;
    const auto chunk = [&](std::size_t size) {
        char sizeText[32];
        // The size line is hexadecimal, as chunked coding requires: 26 bytes are announced as
        // "1a".
        std::snprintf(sizeText, sizeof sizeText, "%zx\r\n", size);
        response.steps.push_back({std::chrono::milliseconds(0), sizeText + body.substr(at, size) + "\r\n"});
        at += size;
    };
    for (const auto size : chunkSizes) {
        // The cap keeps `at` within the body, so the subtraction cannot wrap. A 10-byte body with
        // sizes 4 and 4 gives chunks of 4 and 4, and the rest below adds one of 2.
        chunk(std::min(size, body.size() - at));
    }
    if (at < body.size()) {
        chunk(body.size() - at);
    }
    response.steps.push_back({std::chrono::milliseconds(0), "0\r\n\r\n"});
    return response;
}

ScriptedResponse ScriptedResponse::Raw(std::string bytes) {
    // Nothing is added to the bytes, so a response may be malformed or cut short on purpose.
    return {{{std::chrono::milliseconds(0), std::move(bytes)}}, true};
}

ScriptedHttpServer::ScriptedHttpServer() : ScriptedHttpServer([this](const RecordedRequest&) { return NextQueued(); }) {}

ScriptedHttpServer::ScriptedHttpServer(Script script) : ScriptedHttpServer(std::move(script), nullptr) {}

ScriptedHttpServer::ScriptedHttpServer(const TestCertificate& identity)
    : ScriptedHttpServer([this](const RecordedRequest&) { return NextQueued(); }, &identity) {}

ScriptedHttpServer::ScriptedHttpServer(Script script, const TestCertificate* identity) : script_(std::move(script)) {
    if (identity != nullptr) {
        tls_ = std::make_unique<TlsAcceptor>(*identity);
    }
    listener_ = Listen(port_);
    // The thread starts last because Run reads the TLS acceptor and the listening socket. If an
    // earlier step throws, there is no thread left to join.
    thread_ = std::thread([this] { Run(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The join must come before the listener is closed, since the thread polls that descriptor
    // until it sees the stop flag.
    thread_.join();
    ::close(listener_);
}

std::string ScriptedHttpServer::Url(const std::string& path) const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

ScriptedResponse ScriptedHttpServer::NextQueued() {
    std::lock_guard lock(mutex_);
    if (queued_.empty()) {
        // A request beyond the queued responses gets an empty 404 instead of blocking the server
        // thread.
        return ScriptedResponse::Plain(404, {}, "");
    }
    auto next = std::move(queued_.front());
    queued_.pop_front();
    return next;
}

void ScriptedHttpServer::Queue(ScriptedResponse response) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(response));
}

std::vector<RecordedRequest> ScriptedHttpServer::Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool ScriptedHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Counts requests since the server started, not since the last call: after two requests,
    // waiting for one more means passing 3. False means the limit ran out first.
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

std::uint16_t ScriptedHttpServer::RefusingPort() {
    std::uint16_t port = 0;
    ::close(Listen(port));
    return port;
}

bool ScriptedHttpServer::Stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

// Waits out a step's pause and its gate; false when the server stops or the peer closes meanwhile.
bool ScriptedHttpServer::Pause(ServerLink& link, const ScriptedResponse::Step& step) {
    const auto end = std::chrono::steady_clock::now() + step.pause;
    // Both conditions must be met: the time has passed and the gate, if there is one, is open.
    // Time is checked between waits of up to 20 ms, so a pause can run slightly over.
    while (std::chrono::steady_clock::now() < end || (step.gate && !step.gate->IsOpen())) {
        if (Stopping()) {
            return false;
        }
        if (link.Readable(kPoll) && link.PeerClosed()) {
            return false;
        }
    }
    return true;
}

void ScriptedHttpServer::Run() {
    std::size_t accepted = 0;
    while (!Stopping()) {
        pollfd waiting{listener_, POLLIN, 0};
        // The timeout, not an event, is what lets an idle loop get back to the stop check.
        if (::poll(&waiting, 1, static_cast<int>(kPoll.count())) <= 0) {
            continue;
        }
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        // Numbers start at 1 and are taken before the link is set up, so a connection that yields
        // no link still uses one up.
        ++accepted;
        const auto link = tls_ ? tls_->Accept(connection) : PlainLink(connection);
        if (link) {
            Serve(*link, accepted);
        }
    }
}

// Reads requests from one connection and answers each until the script closes it or the peer goes.
void ScriptedHttpServer::Serve(ServerLink& link, std::size_t connection) {
    // Lives across requests: bytes beyond the current one are kept as the start of the next on the
    // same connection.
    std::string received;
    while (!Stopping()) {
        const auto headEnd = received.find("\r\n\r\n");
        if (headEnd == std::string::npos || received.size() > kMaxRequestBytes) {
            if (!link.Readable(kPoll)) {
                continue;
            }
            char buffer[4096];
            const auto got = link.Receive(buffer, sizeof buffer);
            // Ends the connection; a request still incomplete at this point is dropped without
            // being recorded.
            if (got <= 0) {
                return;
            }
            received.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        RecordedRequest request;
        request.connection = connection;
        std::size_t lineStart = 0;
        std::size_t contentLength = 0;
        bool first = true;
        while (lineStart < headEnd) {
            // The last header line ends at headEnd itself, where the blank-line marker begins, so
            // the search succeeds for it too and the next lineStart passes headEnd and ends the
            // loop.
            const auto lineEnd = received.find("\r\n", lineStart);
            const std::string line = received.substr(lineStart, lineEnd - lineStart);
            lineStart = lineEnd + 2;
            if (first) {
                first = false;
                const auto space = line.find(' ');
                request.method = line.substr(0, space);
                // Takes what lies between the first and the last space, so a target containing a
                // space survives: "GET /a b HTTP/1.1" has them at 3 and 8 and gives the 4
                // characters "/a b".
                request.target = line.substr(space + 1, line.rfind(' ') - space - 1);
                continue;
            }
            const auto colon = line.find(':');
            request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
            if (EqualsIgnoringCase(request.headers.back().first, "Content-Length")) {
                contentLength = std::stoul(request.headers.back().second);
            }
        }
        const std::size_t bodyStart = headEnd + 4;
        // With the body incomplete, more bytes are read and the loop starts over, parsing the head
        // again into a new request; nothing has been recorded or answered yet.
        if (received.size() < bodyStart + contentLength) {
            if (link.Readable(kPoll)) {
                char buffer[4096];
                const auto got = link.Receive(buffer, sizeof buffer);
                if (got <= 0) {
                    return;
                }
                received.append(buffer, static_cast<std::size_t>(got));
            }
            continue;
        }
        request.body = received.substr(bodyStart, contentLength);
        received.erase(0, bodyStart + contentLength);
        // Called without the lock because the queue script takes the same non-recursive mutex. The
        // request is recorded after the script returns but before a byte is sent, so a client that
        // has its answer will find its request in Requests().
        const ScriptedResponse response = script_(request);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(std::move(request));
        }
        changed_.notify_all();
        for (const auto& step : response.steps) {
            // A step without pause or gate goes straight to sending; a step without bytes just
            // waits.
            if ((step.pause.count() > 0 || step.gate) && !Pause(link, step)) {
                return;
            }
            if (!step.bytes.empty() && !link.Send(step.bytes)) {
                return;
            }
        }
        // Without the close mark the loop goes on to the next request, which carries the same
        // connection number.
        if (response.close) {
            return;
        }
    }
}

}  // namespace testkit
