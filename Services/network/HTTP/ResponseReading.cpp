// The response side of the client: headers, remembered Last-Modified values, body reads and decoding.

#include "HTTP/ResponseHeaderReader.h"
#include "HTTP/WinInetHTTPClient.h"

namespace Parvel::Services::HTTP {
namespace {

namespace http = platform::http;

class TransferHeaders : public IHeaderQuery {
public:
    TransferHeaders(http::HttpTransport& transport, std::optional<http::TransferId> transfer)
        : transport_(transport), transfer_(transfer) {}
    std::optional<std::string> StatusCode() override {
        return transfer_ ? transport_.QueryStatusCode(*transfer_) : std::nullopt;
    }
    std::optional<std::string> Header(std::string_view name) override {
        return transfer_ ? transport_.QueryHeader(*transfer_, name) : std::nullopt;
    }

private:
    http::HttpTransport& transport_;
    std::optional<http::TransferId> transfer_;
};

}  // namespace

ResponseHeaders WinInetHTTPClient::GetResponseHeaders(ActiveRequest& request) {
    TransferHeaders query(*transport_, request.transfer);
    return ReadResponseHeaders(query, log_.get());
}

void WinInetHTTPClient::FirstCompletion(RequestID id) {
    auto* request = Find(id);
    const ResponseHeaders headers = GetResponseHeaders(*request);
    // Taken before the handler runs (it may end the request), and only when there is something to remember.
    const Bstrlib::BString urlText = headers.LastModified.HasValue ? request->info.Url.ToString() : Bstrlib::BString();
    if (request->headerHandler) {
        const auto handler = request->headerHandler;
        handler(id, headers);
    }
    if (headers.LastModified.HasValue) {
        lastModified_.Remember(urlText, headers.LastModified.Value);
    }
    if ((request = Find(id)) == nullptr) {
        return;
    }
    const auto& encoding = headers.ContentEncoding;
    if (encoding.HasValue && IsInflatedEncoding(encoding.Value.data(), encoding.Value.length())) {
        Log(u"Content Encoding : ", encoding.Value);
        request->decoder = std::make_unique<BodyDecoder>();
    }
    ReadLoop(id);
}

void WinInetHTTPClient::ReadLoop(RequestID id) {
    for (;;) {
        auto* request = Find(id);
        if (request == nullptr || !request->transfer) {
            return;
        }
        const auto result = transport_->Read(*request->transfer, request->readBuffer.get(), kReadBlock);
        switch (result.kind) {
        case http::ReadResult::Data:
            if (ReadBody(id, result.bytes)) {
                return;
            }
            break;
        case http::ReadResult::End:
            ReadBody(id, 0);
            return;
        case http::ReadResult::Pending:
            return;
        case http::ReadResult::Failed:
            // A body cut short is not a complete body.
            Fail(id);
            return;
        }
    }
}

bool WinInetHTTPClient::ReadBody(RequestID id, std::size_t bytes) {
    auto* request = Find(id);
    if (bytes == 0) {
        request->decoder.reset();
        Log(u"status::completed");
        request->status = Status::Completed;
        if (request->body) {
            request->body->flush();
            request->body.reset();
        }
        if (request->transfer) {
            transport_->Close(*request->transfer);
            request->transfer.reset();
        }
        EndRequest(id);
        return true;
    }
    bool written = true;
    if (!request->decoder) {
        written = static_cast<bool>(
            request->body->write(reinterpret_cast<const char*>(request->readBuffer.get()), static_cast<std::streamsize>(bytes)));
    } else {
        const bool workedAround = request->decoder->WorkedAround();
        written = request->decoder->Feed(request->readBuffer.get(), bytes, *request->body);
        if (!workedAround && request->decoder->WorkedAround()) {
            Log(u"Working around server bugs in deflate encoding");
        }
    }
    // Undecodable data, or a stream that refuses bytes, leaves the body incomplete.
    if (!written) {
        request->status = Status::Error;
        EndRequest(id);
        return true;
    }
    return false;
}

}  // namespace Parvel::Services::HTTP
