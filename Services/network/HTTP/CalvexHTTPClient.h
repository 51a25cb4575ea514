#pragma once
// The operator edition's own HTTP client. Like the main client it runs one request per server and port at a
// time, obtains a data connection for each from a ConnectionManager of its own, and reports on the UI thread;
// unlike it, it passes on every redirect hop with its address, takes a receive time-out per request, sends a
// POST body as UTF-8, asks for no compression, and inflates only "zlib" and "gzip" bodies.
//
// Redirects are followed only within the request's origin (scheme, host, port), so the request's body never
// goes to a server the caller did not name: a hop elsewhere is reported as Redirected with its address, and the
// request then completes with the redirect response itself.

#include "Connection/ConnectionManager.h"
#include "HTTP/BodyReader.h"
#include "HTTP/RequestModel.h"

#include "tarnwell/CountedObject.h"

#include "platform/HttpTransport.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Parvel::Services::HTTP {

struct CalvexHTTPStatus {
    enum Value : std::int32_t {
        WaitingForTurn = 0,  // another request to the same server and port is under way
        WaitingForConnection = 1,
        Connecting = 3,
        Connected = 4,
        Sending = 5,
        Receiving = 6,
        Completed = 7,
        Error = 8,
        Cancelled = 10,   // ended by the caller; nothing more is reported
        Redirected = 11,  // the status information is the new address
    };
};

// The status information of a report: for Redirected the address, zero-terminated; otherwise empty.
using CalvexStatusInformation = std::shared_ptr<const std::u16string>;
// (request, status, information, its length in characters).
using CalvexStatusHandler =
    std::function<void(RequestID, CalvexHTTPStatus::Value, CalvexStatusInformation, std::uint32_t)>;
using CalvexHeaderHandler = std::function<void(RequestID, const ResponseHeaders&)>;

class CCalvexHTTPClient : public tarnwell::CountedObject {
public:
    using Ptr = boost::intrusive_ptr<CCalvexHTTPClient>;

    // The process-wide client, made on the first call. The process's reference goes with the application
    // (tarnwell/ProcessWide.h), so its transport stops posting before the main dispatcher goes; users keep theirs.
    // UI thread.
    static Ptr Instance();

    // settings: the transport's (its default receive time-out, the certificate authorities it trusts).
    explicit CCalvexHTTPClient(platform::http::TransportSettings settings = {});
    // Ends what is still running without telling anybody.
    ~CCalvexHTTPClient() override;
    CCalvexHTTPClient(const CCalvexHTTPClient&) = delete;
    CCalvexHTTPClient& operator=(const CCalvexHTTPClient&) = delete;

    // Queues the request and answers its number; everything it reports arrives later through the handlers on
    // the UI thread. receiveTimeoutMs -1 keeps the transport's time-out. Each header line of the request's
    // ExtraHeaders is sent (a later line replaces an earlier one of the same name), except Content-Length,
    // which always counts the bytes sent. body may be null: then only the headers are read.
    RequestID SubmitRequest(std::int32_t receiveTimeoutMs, const RequestInfo& info, CalvexStatusHandler statusHandler,
                            CalvexHeaderHandler headerHandler, std::shared_ptr<std::ostream> body);
    // Ends a request that has not completed or failed (a redirected one included, so that nothing reaches a
    // caller that has gone); nothing is reported for it afterwards.
    void CancelRequest(RequestID id);

    static constexpr std::size_t kReadBlock = 10000;
    static constexpr std::int32_t kAlternatePathTimeoutMs = 4000;

private:
    struct Record {
        RequestID id = 0;
        ConnectionPtr connection;
        boost::signals2::scoped_connection connectionWatch;
        CalvexHTTPStatus::Value status = CalvexHTTPStatus::WaitingForConnection;
        std::int32_t receiveTimeoutMs = -1;
        RequestInfo info;
        CalvexStatusHandler statusHandler;
        CalvexHeaderHandler headerHandler;
        std::shared_ptr<std::ostream> body;
        std::string agent;
        std::optional<std::string> proxy;
        std::optional<platform::http::TransferId> transfer;
        BodyReader reader{kReadBlock};
        bool holdsTurn = false;  // the request its server and port are serving now
        bool alternateTaken = false;
        bool certificateRetried = false;
    };
    using Records = std::list<Record>;

    // One report of the transport, carried to the UI thread.
    struct Notification {
        platform::http::TransferId transfer = 0;
        platform::DWORD status = 0;
        platform::DWORD error = 0;
        CalvexStatusInformation information;
    };

    Record* Find(RequestID id);
    Record* FindByTransfer(platform::http::TransferId transfer);
    RequestID Submit(std::int32_t receiveTimeoutMs, const RequestInfo& info, CalvexStatusHandler statusHandler,
                     CalvexHeaderHandler headerHandler, std::shared_ptr<std::ostream> body, bool alternateTaken);
    void AskForConnection(Record& record);
    void StartNextWaiting(const RequestInfo& info);
    void OnConnectionStatus(RequestID id, ConnectionStatus::Value status);
    void Dispatch(Record& record);
    // The transport's reports, on its thread: posts those the client follows to the UI thread as one item.
    void Post(const std::vector<platform::http::StatusReport>& reports);
    void OnNotification(const Notification& notification);
    void OnRequestComplete(RequestID id, platform::DWORD error);
    void ResubmitOnAlternatePath(RequestID id);
    void FirstResponse(RequestID id);
    // Reads what waits of the body; ends the request when the body ended or failed.
    void ReadLoop(RequestID id);
    ResponseHeaders ReadHeaders(Record& record);
    // Calls the status handler with the record's status; the record may be gone afterwards.
    void Report(RequestID id, CalvexStatusInformation information = {}, std::uint32_t length = 0);
    void Finish(RequestID id);
    void Fail(RequestID id);
    void CloseHandles(Record& record);
    void Remove(RequestID id);

    RequestID nextRequestId_ = 1;
    Records records_;
    ConnectionManager connectionManager_;
    // Queued reports reach the client only while this lives.
    std::shared_ptr<CCalvexHTTPClient*> alive_;
    std::unique_ptr<platform::http::HttpTransport> transport_;
};

}  // namespace Parvel::Services::HTTP
