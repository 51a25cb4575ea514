#pragma once
// MemoryWebRequest: a WebRequest whose body collects in a MemoryStream, for bodies parsed at once.

#include "HTTP/MemoryStream.h"
#include "HTTP/WebRequest.h"

#include <memory>

namespace Parvel::Services::HTTP {

class MemoryWebResponse : public WebResponse {
public:
    MemoryWebResponse(const WebResponse& response, std::shared_ptr<MemoryStream> stream)
        : WebResponse(response), stream_(std::move(stream)) {}

    const std::shared_ptr<MemoryStream>& GetStream() const { return stream_; }

private:
    std::shared_ptr<MemoryStream> stream_;
};

class MemoryWebRequest {
public:
    MemoryWebRequest(WinInetHTTPClient::Ptr client, const tarnwell::WebURL& url);
    virtual ~MemoryWebRequest() = default;

    RequestID Submit(StatusHandler handler) { return request_->Submit(std::move(handler)); }
    // A response once the request has completed; none before.
    std::shared_ptr<MemoryWebResponse> GetResponse() const;
    WebRequest& GetWebRequest() { return *request_; }

private:
    std::shared_ptr<MemoryStream> stream_;
    std::shared_ptr<WebRequest> request_;
};

}  // namespace Parvel::Services::HTTP
