#pragma once
// The HTTP transport: the device's asynchronous internet layer, built on libcurl's multi interface with one
// worker thread per transport. Callers start transfers, learn their progress through a status callback that
// runs on the worker thread (it should only copy and post), and pull the response body in small reads.
//
// Statuses reported (the internet layer's numbers): 20 connecting to the server, 21 connected, 30 sending,
// 51 the connection closed before the response headers, 100 request complete, 110 redirect. 100 comes once with
// the final headers (or with an error number when the transfer failed before them), and again whenever data
// arrives for a read that answered `Pending`. 110 comes, when the settings ask for it, for every redirect response
// with a Location, with its absolute address, before the hop is followed (or, when the transfer's policy does not
// follow it, before the redirect response is given as the final one). Nothing is reported for a transfer after
// `Close`.
//
// The worker hands over its reports together at the end of each pass over its transfers, in the order they were
// made, so a caller that posts them on wakes its own thread once for them all. While a transfer waits for a nearby
// server's answer the worker polls briefly instead of sleeping, and holds progress (20, 21, 30) a few milliseconds
// for what follows it.

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::http {

using TransferId = std::uint64_t;

enum TransportStatus : DWORD {
    STATUS_CONNECTING_TO_SERVER = 20,
    STATUS_CONNECTED_TO_SERVER = 21,
    STATUS_SENDING_REQUEST = 30,
    STATUS_RECEIVING_RESPONSE = 40,
    STATUS_CLOSING_CONNECTION = 50,
    STATUS_CONNECTION_CLOSED = 51,
    STATUS_HANDLE_CLOSING = 70,
    STATUS_REQUEST_COMPLETE = 100,
    STATUS_REDIRECT = 110,
};

// Error numbers of the internet layer carried by a failed 100 or a failed read.
constexpr DWORD ERROR_IO_PENDING = 997;
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED = 12044;
constexpr DWORD ERROR_INTERNET_SECURITY_ERROR = 12175;
constexpr DWORD ERROR_HTTP_REDIRECT_FAILED = 12156;

struct TransferRequest {
    std::string verb = "GET";  // "GET", "POST" or "HEAD"
    std::string url;           // absolute http or https address
    std::optional<std::string> proxy;  // "host:port"; none means a direct connection (the environment is ignored)
    std::string userAgent;
    std::string referrer;  // not sent when empty
    std::vector<std::string> headers;  // complete "Name: value" lines; nothing else is added
    std::string body;
    bool useCookies = true;       // the transport's one cookie store
    bool keepConnection = false;  // without it every transfer opens and closes its own connection
    // Which redirects are followed (http and https only, at most 10 hops). SameOrigin follows only a hop to the
    // same scheme, host and port, so nothing the request carries (its body, its headers) goes anywhere else; a
    // hop elsewhere ends the transfer with the redirect response as its final one.
    enum class Redirects { Any, SameOrigin } redirects = Redirects::Any;
    // This transfer's receive time-out in place of the transport's.
    std::optional<std::uint32_t> receiveTimeoutMs;
};

struct ReadResult {
    enum Kind { Data, End, Pending, Failed } kind;
    std::size_t bytes = 0;  // Data: bytes written to the buffer
    DWORD error = 0;        // Failed: the internet layer's error number
};

struct TransportSettings {
    // The receive time-out: a transfer that receives nothing for this long fails (ERROR_INTERNET_TIMEOUT).
    std::uint32_t receiveTimeoutMs = 60000;
    // The overall deadline: a transfer still running this long after it started fails (ERROR_INTERNET_TIMEOUT),
    // however steadily bytes arrive; 0 for none.
    std::uint32_t transferTimeoutMs = 600000;
    // The minimum rate: a transfer that moves fewer than lowSpeedBytesPerSecond on average over
    // lowSpeedSeconds fails (ERROR_INTERNET_TIMEOUT). A transfer held back because its reader lags is not
    // measured meanwhile. 0 in either for no minimum.
    std::uint32_t lowSpeedBytesPerSecond = 64;
    std::uint32_t lowSpeedSeconds = 30;
    // Body bytes held per transfer before the socket is no longer read.
    std::size_t bufferLimit = 1 << 20;
    // Whether redirect responses are reported (110).
    bool reportRedirects = false;
    // Certificate authorities (PEM text) that https servers are verified against in place of the system's;
    // empty: the system's. Servers are always verified.
    std::string certificateAuthorities;
};

struct StatusReport {
    TransferId transfer = 0;
    DWORD status = 0;
    DWORD error = 0;      // of a 100; 0 otherwise
    std::string address;  // of a 110: the absolute address of the hop
};

// Reports made together, in order. Runs on the worker thread; it should only copy and post.
using StatusCallback = std::function<void(const std::vector<StatusReport>&)>;

class HttpTransport {
public:
    explicit HttpTransport(StatusCallback callback, TransportSettings settings = {});
    // Stops the worker; no callback runs afterwards.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Starts a transfer; its statuses follow through the callback. Transfer numbers are never reused.
    TransferId Send(TransferRequest request);
    // The final response's status code text, or none before the final headers.
    std::optional<std::string> QueryStatusCode(TransferId transfer);
    // The first value of the named header (name compared ignoring case) of the final response.
    std::optional<std::string> QueryHeader(TransferId transfer, std::string_view name);
    // Takes up to capacity buffered body bytes. End once the whole body was read; Pending when no byte waits
    // (a 100 follows when data or the end arrives); Failed when the transfer broke off, after the bytes that came.
    ReadResult Read(TransferId transfer, std::uint8_t* buffer, std::size_t capacity);
    // Ends the transfer and forgets it; unknown numbers are ignored.
    void Close(TransferId transfer);

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace platform::http

namespace platform::http::transport_simulation {

// The next `count` transfers that any transport starts fail before they connect: a 100 with `error` is all
// they report (the device's layer reports 12044 so when a server asks for a client certificate). Thread-safe.
void FailNextTransfers(DWORD error, int count = 1);
// Forgets the failures not used yet.
void Reset();

}  // namespace platform::http::transport_simulation
