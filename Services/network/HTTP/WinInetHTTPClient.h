#pragma once
// The process's HTTP client. It runs requests asynchronously over the platform transport, lets one request per
// host and port run at a time, obtains a data connection for each request from its ConnectionManager, and
// reports progress and the response headers to the submitter's handlers, always on the UI thread. Bodies are
// written, inflated when the server compressed them, into the stream the submitter hands in.
//
// Everything but InternetStatusCallback runs on the UI thread; the transport's reports reach it through the
// main dispatcher.

#include "Connection/ConnectionManager.h"
#include "HTTP/BodyReader.h"
#include "HTTP/LastModifiedList.h"
#include "HTTP/RequestModel.h"

#include "Log/MessageStream.h"
#include "Log/ScopedLog.h"
#include "tarnwell/CountedObject.h"

#include "platform/HttpTransport.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <iostream>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace Parvel::Services::HTTP {

struct ClientSettings {
    // A transfer that receives nothing for this long fails.
    std::uint32_t receiveTimeoutMs = 60000;
    // A transfer still running this long after it started fails, however steadily bytes arrive; 0 for none.
    std::uint32_t transferTimeoutMs = 600000;
    // A transfer slower than this on average over lowSpeedSeconds fails; 0 in either for no minimum.
    std::uint32_t lowSpeedBytesPerSecond = 64;
    std::uint32_t lowSpeedSeconds = 30;
    // The largest body a file download takes unless its caller asks for more.
    std::uint64_t maximumDownloadBytes = std::uint64_t{64} << 20;
    // The longest one pass of the UI thread reads a body, in milliseconds of the process clock: the rest waits
    // for the next pass, which runs when the thread is idle, so that neither a fast server nor a slow stream
    // keeps the thread from drawing and taking input (a frame is 16 ms). A pass ends within this time plus one
    // read of kReadBlock bytes, whatever the amount waiting.
    std::uint32_t readPassMilliseconds = 4;
};

class WinInetHTTPClient : public tarnwell::CountedObject {
public:
    using Ptr = boost::intrusive_ptr<WinInetHTTPClient>;

    // The process-wide client, made on the first call. UI thread.
    static Ptr Instance();
    // The process-wide client when one was made (and not released), else null.
    static Ptr Existing();
    // Drops the process-wide reference (the application does this when it shuts down); users keep theirs.
    static void ReleaseInstance();

    explicit WinInetHTTPClient(ClientSettings settings = {});
    // Cancels what is still running, without telling anybody.
    ~WinInetHTTPClient() override;
    WinInetHTTPClient(const WinInetHTTPClient&) = delete;
    WinInetHTTPClient& operator=(const WinInetHTTPClient&) = delete;

    // Queues the request and answers its number; failures arrive later as Error. No handler runs inside.
    virtual RequestID SubmitRequest(const RequestInfo& info, StatusHandler statusHandler,
                                    HeaderHandler headerHandler, std::shared_ptr<std::iostream> body);
    // No handler is called for a cancelled request; ended and unknown requests are left alone.
    virtual void CancelRequest(RequestID id);
    virtual void CancelAllRequests();
    virtual void SetLogger(Log::ScopedLogPtr log);

    const ClientSettings& Settings() const { return settings_; }

    // The transport's reports, on its thread: copies the statuses the client follows and posts them to the UI
    // thread together, as one item, so that they cost it one wake-up.
    void InternetStatusCallback(const std::vector<platform::http::StatusReport>& reports);

    static constexpr std::size_t kReadBlock = 576;
    static constexpr std::size_t kHostLimit = 1;

private:
    struct ActiveRequest {
        RequestID id = 0;
        ConnectionPtr connection;
        boost::signals2::scoped_connection connectionWatch;
        Status::Value status = Status::WaitingForConnection;
        RequestInfo info;
        StatusHandler statusHandler;
        HeaderHandler headerHandler;
        std::shared_ptr<std::iostream> body;
        // The session: agent and proxy chosen when the connection came up.
        bool sessionOpen = false;
        std::string agent;
        std::optional<std::string> proxy;
        std::optional<platform::http::TransferId> transfer;
        BodyReader reader{kReadBlock};
        bool ending = false;
        bool holdsSlot = false;
        bool alternateTaken = false;
    };
    using Requests = std::list<ActiveRequest>;

    // Whether a line at level goes out: lines whose values cost (URL texts) are only built when it does.
    bool Logging(int level = 0) const { return log_ && log_->IsEnabled(level); }
    template <class... Parts>
    void Log(int level, const Parts&... parts);
    template <class... Parts>
    void Log(const Parts&... parts) { Log(0, parts...); }

    ActiveRequest* Find(RequestID id);
    Requests::iterator FindIterator(RequestID id);
    ActiveRequest* FindByTransfer(platform::http::TransferId transfer);
    RequestID Submit(const RequestInfo& info, StatusHandler statusHandler, HeaderHandler headerHandler,
                     std::shared_ptr<std::iostream> body, bool alternateTaken);
    void AskForConnection(ActiveRequest& request);
    void ActivateNext(RequestInfo& info);
    void ConnectionStatusCallback(RequestID id, ConnectionStatus::Value status);
    void Dispatch(ActiveRequest& request);
    void ThreadsafeInternetStatusCallback(platform::http::TransferId transfer, platform::DWORD status,
                                          platform::DWORD error);
    void OnRequestComplete(RequestID id, platform::DWORD error);
    void TakeAlternatePath(RequestID id);
    void EndRequest(RequestID id);
    // Calls the status handler with the request's current status; the request may be gone afterwards.
    void NotifyStatus(RequestID id);
    void Fail(RequestID id);
    void CloseHandles(ActiveRequest& request);
    void RemoveRequest(RequestID id);

    // Response side: headers and the body.
    ResponseHeaders GetResponseHeaders(ActiveRequest& request);
    void FirstCompletion(RequestID id);
    // Reads what waits of the body, for one pass at most; ends the request when the body ended or failed. A pass
    // cut short asks for the next one at once, a pass that read everything when more arrives.
    void ReadLoop(RequestID id);
    // Asks for a pass over the request's body when the UI thread is idle (through the main dispatcher, posted for
    // when idle): its waiting input, painting and timers come first, and the shell draws a frame in between. Every
    // pass comes this way, so however many bodies stream, the user has a turn between any two passes.
    void ReadWhenIdle(const ActiveRequest& request);

    ClientSettings settings_;
    RequestID nextRequestId_ = 1;
    Requests requests_;
    LastModifiedList lastModified_;
    ConnectionManager connectionManager_;
    Log::ScopedLogPtr log_;
    // Queued reports reach the client only while this lives.
    std::shared_ptr<WinInetHTTPClient*> alive_;
    std::unique_ptr<platform::http::HttpTransport> transport_;
};

// Lines go out only when the channel has the level enabled; values follow their text directly.
template <class... Parts>
void WinInetHTTPClient::Log(int level, const Parts&... parts) {
    if (Logging(level)) {
        auto message = log_->Stream(level);
        (message->GetStream() << ... << parts);
    }
}

}  // namespace Parvel::Services::HTTP
