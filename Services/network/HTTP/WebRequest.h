#pragma once
// WebRequest: one request submitted to the HTTP client with the stream its body goes into. It keeps the
// latest status and the response headers and, once the request has completed, gives responses. Destroying a
// request that still runs cancels it, so no handler of a destroyed request is ever called. UI thread only.

#include "HTTP/RequestModel.h"
#include "HTTP/WinInetHTTPClient.h"

#include <iostream>
#include <memory>

namespace Parvel::Services::HTTP {

class WebResponse {
public:
    WebResponse(ResponseHeaders headers, std::shared_ptr<std::iostream> body, Status::Value status)
        : headers_(std::move(headers)), body_(std::move(body)), status_(status) {}
    virtual ~WebResponse() = default;

    ResponseHeaders GetHeaders() const { return headers_; }
    const std::shared_ptr<std::iostream>& GetBody() const { return body_; }
    Status::Value GetStatus() const { return status_; }

private:
    ResponseHeaders headers_;
    std::shared_ptr<std::iostream> body_;
    Status::Value status_;
};

class WebRequest {
public:
    WebRequest(WinInetHTTPClient::Ptr client, std::shared_ptr<std::iostream> body, const tarnwell::WebURL& url);
    // Cancels the request at the client when it still runs.
    virtual ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Submits the request; the handler hears every status the client reports. Answers the request's number.
    RequestID Submit(StatusHandler handler);
    // A response while the request is Completed; none before (and after a failure).
    std::shared_ptr<WebResponse> GetResponse() const;

    // For callers that adjust the request before submitting it.
    RequestInfo& GetRequestInfo() { return info_; }
    Status::Value GetStatus() const { return status_; }
    // The number of the running request; 0 when none runs.
    RequestID GetRequestID() const { return requestId_; }

    void OnStatus(RequestID id, Status::Value status);
    void OnHeaders(RequestID id, const ResponseHeaders& headers);

private:
    WinInetHTTPClient::Ptr client_;
    Status::Value status_ = Status::WaitingForConnection;
    RequestInfo info_;
    std::shared_ptr<std::iostream> body_;
    RequestID requestId_ = 0;
    StatusHandler handler_;
    ResponseHeaders headers_;
};

}  // namespace Parvel::Services::HTTP
