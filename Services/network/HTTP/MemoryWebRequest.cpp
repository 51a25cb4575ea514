/*
 * Shares one MemoryStream between the request and the responses it hands out, so a response keeps
 * the body alive after this object is gone.
 */
#include "HTTP/MemoryWebRequest.h"

namespace Parvel::Services::HTTP {

MemoryWebRequest::MemoryWebRequest(WinInetHTTPClient::Ptr client, const tarnwell::WebURL& url)
    : stream_(std::make_shared<MemoryStream>()), request_(std::make_shared<WebRequest>(std::move(client), stream_, url)) {}

std::shared_ptr<MemoryWebResponse> MemoryWebRequest::GetResponse() const {
    const auto response = request_->GetResponse();
    return response ? std::make_shared<MemoryWebResponse>(*response, stream_) : nullptr;
}

}  // namespace Parvel::Services::HTTP
