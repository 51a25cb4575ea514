/*
 * Submits one request to the client and stores what its two callbacks report, from which
 * GetResponse builds a response that shares the body stream. The callbacks capture this as a raw
 * pointer, which is why the destructor cancels a request that has not reached a final status.
 */
#include "HTTP/WebRequest.h"

#include <utility>

namespace Parvel::Services::HTTP {

WebRequest::WebRequest(WinInetHTTPClient::Ptr client, std::shared_ptr<std::iostream> body,
                       const tarnwell::WebURL& url)
    : client_(std::move(client)), body_(std::move(body)) {
    info_.Url = url;
}

WebRequest::~WebRequest() {
    if (!IsFinal(status_) && requestId_ != 0) {
        client_->CancelRequest(requestId_);
    }
}

RequestID WebRequest::Submit(StatusHandler handler) {
    handler_ = std::move(handler);
    requestId_ = client_->SubmitRequest(
        info_, [this](RequestID id, Status::Value status) { OnStatus(id, status); },
        [this](RequestID id, ResponseHeaders headers) { OnHeaders(id, headers); }, body_);
    return requestId_;
}

void WebRequest::OnStatus(RequestID id, Status::Value status) {
    status_ = status;
    // A final status clears the number before the handler runs, so GetRequestID already answers 0
    // inside the handler and a destructor started from there cancels nothing.
    if (IsFinal(status)) {
        requestId_ = 0;
    }
    // The handler may release this request: only the local copy is used from here on.
    const StatusHandler handler = handler_;
    if (handler) {
        handler(id, status);
    }
}

void WebRequest::OnHeaders(RequestID, const ResponseHeaders& headers) { headers_ = headers; }

std::shared_ptr<WebResponse> WebRequest::GetResponse() const {
    if (status_ != Status::Completed) {
        return nullptr;
    }
    return std::make_shared<WebResponse>(headers_, body_, status_);
}

}  // namespace Parvel::Services::HTTP
