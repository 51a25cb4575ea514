// The response side of the client: headers, remembered Last-Modified values and the body.

#include "HTTP/ResponseHeaderReader.h"
#include "HTTP/TransferParts.h"
#include "HTTP/WinInetHTTPClient.h"

#include "tarnwell/ThreadDispatcher.h"

namespace Parvel::Services::HTTP {

using transfer::TransferHeaders;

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
        request->reader.Inflate();
    }
    ReadWhenIdle(*request);
}

void WinInetHTTPClient::ReadWhenIdle(const ActiveRequest& request) {
    auto* dispatcher = CThreadDispatcher::FindMainDispatcher();
    if (dispatcher == nullptr || !request.transfer) {
        return;
    }
    // Found again by its transfer: a pass meant for a transfer that was closed or restarted since finds nothing.
    std::weak_ptr<WinInetHTTPClient*> alive = alive_;
    dispatcher->PostWhenIdle(dispatcher->NextClientId(), [alive, transfer = *request.transfer] {
        const auto client = alive.lock();
        if (!client) {
            return;
        }
        const auto* reading = (*client)->FindByTransfer(transfer);
        if (reading != nullptr && reading->status == Status::Receiving) {
            (*client)->ReadLoop(reading->id);
        }
    });
}

void WinInetHTTPClient::ReadLoop(RequestID id) {
    auto* request = Find(id);
    if (request == nullptr || !request->transfer) {
        return;
    }
    const bool workedAround = request->reader.WorkedAround();
    const auto outcome =
        request->reader.ReadWaiting(*transport_, *request->transfer, *request->body,
                                    ReadBudget::Milliseconds(settings_.readPassMilliseconds));
    if (!workedAround && request->reader.WorkedAround()) {
        Log(u"Working around server bugs in deflate encoding");
    }
    switch (outcome) {
    case BodyReader::Outcome::Pending:
        return;
    case BodyReader::Outcome::MoreWaiting:
        ReadWhenIdle(*request);
        return;
    case BodyReader::Outcome::End:
        Log(u"status::completed");
        request->status = Status::Completed;
        request->body.reset();
        transport_->Close(*request->transfer);
        request->transfer.reset();
        EndRequest(id);
        return;
    case BodyReader::Outcome::ReadFailed:
        // A body cut short is not a complete body.
        Fail(id);
        return;
    case BodyReader::Outcome::TooLarge:
        Log(2, u"body larger than ", static_cast<unsigned long long>(request->info.MaximumBodySize),
            u" bytes, dispatching error");
        request->status = Status::Error;
        EndRequest(id);
        return;
    case BodyReader::Outcome::WriteFailed:
        // Undecodable data, or a stream that refuses bytes, leaves the body incomplete.
        request->status = Status::Error;
        EndRequest(id);
        return;
    }
}

}  // namespace Parvel::Services::HTTP
