#pragma once
// A scripted HTTP server on 127.0.0.1 (port chosen by the system) for the network tests. It serves one
// connection at a time on its own thread, answers each request with the bytes its script gives (in steps, with
// optional pauses, optionally closing early), and records every request. As a proxy it takes absolute-form
// targets ("GET http://host/path HTTP/1.1") the same way. It can serve https instead, with a test certificate
// that clients must be told to trust. Every wait is bounded and ends when it stops.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testkit {

class ServerLink;
class TestCertificate;
class TlsAcceptor;

struct RecordedRequest {
    std::string method;
    std::string target;  // as sent: origin form "/path?q", or absolute form through a proxy
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::size_t connection = 0;  // which connection it came on: 1 for the first the server accepted, and so on

    // Every value of the named header (name compared ignoring case).
    std::vector<std::string> All(const std::string& name) const;
    std::optional<std::string> Header(const std::string& name) const;
};

// A point of a scripted response that the test opens: the step that holds it writes its bytes only once it is
// open, so the test acts before the client hears more however long a busy machine holds the test back.
class ScriptedGate {
public:
    void Open() { open_.store(true); }
    bool IsOpen() const { return open_.load(); }

private:
    std::atomic<bool> open_{false};
};

struct ScriptedResponse {
    struct Step {
        Step() = default;
        Step(std::chrono::milliseconds pause, std::string bytes, std::shared_ptr<ScriptedGate> gate = nullptr)
            : pause(pause), bytes(std::move(bytes)), gate(std::move(gate)) {}

        std::chrono::milliseconds pause{0};  // before the bytes are written
        std::string bytes;
        // When set, the bytes also wait until it is open (or the peer has gone, or the server stops).
        std::shared_ptr<ScriptedGate> gate;
    };
    std::vector<Step> steps;
    // Close the connection after the steps (otherwise it stays open for the next request of the client).
    bool close = true;

    // "HTTP/1.1 <status> X\r\n", the headers, a Content-Length (unless one is given or chunked is asked for),
    // then the body.
    static ScriptedResponse Plain(int status, std::vector<std::string> headers, std::string body);
    // The body in chunks of the given sizes (the rest in one last chunk), with Transfer-Encoding: chunked.
    static ScriptedResponse Chunked(int status, std::vector<std::string> headers, const std::string& body,
                                    std::vector<std::size_t> chunkSizes);
    // Raw bytes, then close.
    static ScriptedResponse Raw(std::string bytes);
};

class ScriptedHttpServer {
public:
    using Script = std::function<ScriptedResponse(const RecordedRequest&)>;

    // Answers with the queued responses in order, then 404.
    ScriptedHttpServer();
    explicit ScriptedHttpServer(Script script);
    // Serves https with identity, answering with the queued responses in order, then 404. A connection whose
    // client does not complete the handshake is closed without a request.
    explicit ScriptedHttpServer(const TestCertificate& identity);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port><path>", or "https://…" when it serves https.
    std::string Url(const std::string& path = "/") const;
    void Queue(ScriptedResponse response);
    std::vector<RecordedRequest> Requests();
    // Waits at most `limit` for count requests to have arrived.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The port of a socket that was bound and closed again: connecting to it is refused.
    static std::uint16_t RefusingPort();

private:
    ScriptedHttpServer(Script script, const TestCertificate* identity);
    ScriptedResponse NextQueued();
    void Run();
    void Serve(ServerLink& link, std::size_t connection);
    bool Pause(ServerLink& link, const ScriptedResponse::Step& step);
    bool Stopping();

    Script script_;
    std::unique_ptr<TlsAcceptor> tls_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::deque<ScriptedResponse> queued_;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

}  // namespace testkit
