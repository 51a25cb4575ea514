/*
 * Runs HTTP requests as records that move through a chain of states, one request per server at a
 * time. A record waits for its turn, then for a data connection, and is then sent; the transport's
 * reports are posted to the UI thread and matched to a record by transfer id. A finished response
 * hands its headers and body to the caller, and removing its record gives the turn to the next one
 * waiting for that server. Handlers may cancel requests, so the code carries request ids and looks
 * the record up again after calling one.
 */
#include "HTTP/CalvexHTTPClient.h"

#include "HTTP/ResponseHeaderReader.h"
#include "HTTP/TransferParts.h"

#include "tarnwell/ProcessWide.h"
#include "tarnwell/ThreadDispatcher.h"

#include "platform/Text.h"

#include <algorithm>
#include <cctype>

namespace Parvel::Services::HTTP {
namespace {

using transfer::kDefaultAgent;
using transfer::SameServer;
using transfer::TransferHeaders;
using transfer::Utf8;
using transfer::VerbText;

namespace http = platform::http;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The characters are taken as unsigned because std::tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string_view HeaderName(std::string_view line) {
    const auto colon = line.find(':');
    return colon == std::string_view::npos ? line : line.substr(0, colon);
}

// The request's header lines, each text split at its line ends, added in order so that a later line replaces
// an earlier one of the same name. Content-Length is left to the transport, which counts the bytes it sends.
std::vector<std::string> HeaderLines(const std::vector<Bstrlib::BString>& texts) {
    std::vector<std::string> lines;
    for (const auto& text : texts) {
        const std::string all = Utf8(text);
        std::size_t start = 0;
        while (start < all.size()) {
            auto end = all.find_first_of("\r\n", start);
            if (end == std::string::npos) {
                end = all.size();
            }
            const std::string line = all.substr(start, end - start);
            // Steps over one line-end character, so a CR LF pair yields an empty line that is
            // skipped below: "A: 1\r\nB: 2" splits into "A: 1", "" and "B: 2".
            start = end + 1;
            const auto name = HeaderName(line);
            if (line.empty() || EqualsIgnoringCase(name, "Content-Length")) {
                continue;
            }
            // The replacing line goes to the end and does not take the old one's place: "X: 1",
            // "Y: 2", "x: 3" leaves "Y: 2", "x: 3".
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [&](const std::string& other) { return EqualsIgnoringCase(HeaderName(other), name); }),
                        lines.end());
            lines.push_back(line);
        }
    }
    return lines;
}

// Decides whether FirstResponse switches the reader to inflating. Any other encoding, "deflate"
// included, leaves the body to be written as it came.
bool IsCalvexInflated(const tarnwell::optional<Bstrlib::BString>& encoding) {
    if (!encoding.HasValue) {
        return false;
    }
    const std::string text = Utf8(encoding.Value);
    return EqualsIgnoringCase(text, "zlib") || EqualsIgnoringCase(text, "gzip");
}

}  // namespace

CCalvexHTTPClient::Ptr CCalvexHTTPClient::Instance() {
    static tarnwell::process_wide::Holder<Ptr> holder;
    return holder.Get([] { return Ptr(new CCalvexHTTPClient()); });
}

CCalvexHTTPClient::CCalvexHTTPClient(http::TransportSettings settings)
    : alive_(std::make_shared<CCalvexHTTPClient*>(this)) {
    // Set whatever the caller passed, because the Redirected status depends on these reports.
    // alive_ is already filled at this point, as Post copies it on the transport's thread as soon
    // as reports come.
    settings.reportRedirects = true;
    transport_ = std::make_unique<http::HttpTransport>(
        [this](const std::vector<http::StatusReport>& reports) { Post(reports); }, std::move(settings));
}

CCalvexHTTPClient::~CCalvexHTTPClient() {
    // Closes the transfers here and not through Remove, which would start the next waiting
    // request. The transport goes before alive_, since its callback reads alive_; items still
    // queued for the UI thread then find the weak pointer expired and do nothing.
    for (auto& record : records_) {
        record.status = CalvexHTTPStatus::Cancelled;
        CloseHandles(record);
    }
    records_.clear();
    transport_.reset();
    alive_.reset();
}

// Records live in a std::list, so the pointer stays good while others are added or removed, but
// not once this record is erased; null means that the request is gone.
CCalvexHTTPClient::Record* CCalvexHTTPClient::Find(RequestID id) {
    const auto found =
        std::find_if(records_.begin(), records_.end(), [id](const Record& record) { return record.id == id; });
    return found == records_.end() ? nullptr : &*found;
}

CCalvexHTTPClient::Record* CCalvexHTTPClient::FindByTransfer(http::TransferId transfer) {
    for (auto& record : records_) {
        // A record without a transfer matches no id, so reports still queued for a transfer that
        // CloseHandles has dropped find no record by it.
        if (record.transfer == transfer) {
            return &record;
        }
    }
    return nullptr;
}

RequestID CCalvexHTTPClient::SubmitRequest(std::int32_t receiveTimeoutMs, const RequestInfo& info,
                                           CalvexStatusHandler statusHandler, CalvexHeaderHandler headerHandler,
                                           std::shared_ptr<std::ostream> body) {
    return Submit(receiveTimeoutMs, info, std::move(statusHandler), std::move(headerHandler), std::move(body), false);
}

RequestID CCalvexHTTPClient::Submit(std::int32_t receiveTimeoutMs, const RequestInfo& info,
                                    CalvexStatusHandler statusHandler, CalvexHeaderHandler headerHandler,
                                    std::shared_ptr<std::ostream> body, bool alternateTaken) {
    Record record;
    record.info = info;
    // Looked up before the new record joins the list, so that it does not find itself. Requests
    // that are themselves waiting for a turn do not make the server busy.
    const bool busy = std::any_of(records_.begin(), records_.end(), [&](Record& other) {
        return SameServer(other.info, record.info) && other.status != CalvexHTTPStatus::WaitingForTurn;
    });
    record.id = nextRequestId_++;
    record.receiveTimeoutMs = receiveTimeoutMs;
    record.statusHandler = std::move(statusHandler);
    record.headerHandler = std::move(headerHandler);
    record.body = std::move(body);
    record.alternateTaken = alternateTaken;
    records_.push_back(std::move(record));
    auto& added = records_.back();
    if (busy) {
        added.status = CalvexHTTPStatus::WaitingForTurn;
    } else {
        AskForConnection(added);
    }
    return added.id;
}

void CCalvexHTTPClient::AskForConnection(Record& record) {
    // Set before the handler is attached, because OnConnectionStatus acts on Connected only in
    // this state.
    record.status = CalvexHTTPStatus::WaitingForConnection;
    record.holdsTurn = true;
    record.connectionWatch.disconnect();
    record.connection = connectionManager_.RequestConnection(record.info.Url.ToString().data());
    const RequestID id = record.id;
    // Captures the id and not the record, which may be erased by the time a status comes. The
    // watch is a scoped connection, so erasing the record also detaches the handler.
    record.connectionWatch = record.connection->ConnectStatusHandler(
        [this, id](ConnectionStatus::Value status) { OnConnectionStatus(id, status); });
}

void CCalvexHTTPClient::StartNextWaiting(const RequestInfo& info) {
    RequestInfo finished = info;
    for (auto& record : records_) {
        // Records are appended as they are submitted, so the first match is the one that has
        // waited longest; just that one is started.
        if (record.status == CalvexHTTPStatus::WaitingForTurn && SameServer(record.info, finished)) {
            AskForConnection(record);
            return;
        }
    }
}

void CCalvexHTTPClient::OnConnectionStatus(RequestID id, ConnectionStatus::Value status) {
    auto* record = Find(id);
    if (record == nullptr) {
        return;
    }
    switch (status) {
    case ConnectionStatus::Connected: {
        // A repeated Connected for a request already sent must not send it a second time.
        if (record->status != CalvexHTTPStatus::WaitingForConnection) {
            return;
        }
        record->agent = Utf8(record->info.UserAgent.length() > 0 ? record->info.UserAgent
                                                                   : Bstrlib::BString(kDefaultAgent));
        const auto proxy = record->connection->GetProxy();
        record->proxy = proxy.HasValue ? std::optional<std::string>(Utf8(proxy.Value)) : std::nullopt;
        Dispatch(*record);
        return;
    }
    case ConnectionStatus::Disconnected:
    case ConnectionStatus::Unavailable:
        Fail(id);
        return;
    case ConnectionStatus::Connecting:
        // The connection is being made again: the transfer is dropped and the state goes back, so
        // that the next Connected passes the check above and sends the request anew.
        CloseHandles(*record);
        record->status = CalvexHTTPStatus::WaitingForConnection;
        Report(id);
        return;
    }
}

void CCalvexHTTPClient::Dispatch(Record& record) {
    http::TransferRequest transfer;
    transfer.verb = VerbText(record.info.Verb);
    // The address's own port: an https server may listen anywhere.
    transfer.url = Utf8(record.info.Url.ToString());
    transfer.proxy = record.proxy;
    transfer.userAgent = record.agent;
    transfer.referrer = Utf8(record.info.Referrer);
    transfer.useCookies = record.info.UseCookies;
    transfer.keepConnection = record.info.KeepConnection;
    transfer.redirects = http::TransferRequest::Redirects::SameOrigin;
    // -1 leaves the transport's own time-out in place. Other negative values become 0; cast
    // directly, -5 would turn into 4294967291 milliseconds.
    if (record.receiveTimeoutMs != -1) {
        transfer.receiveTimeoutMs = static_cast<std::uint32_t>(std::max(record.receiveTimeoutMs, 0));
    }
    transfer.headers = HeaderLines(record.info.ExtraHeaders);
    if (record.info.Verb == RequestInfo::POST) {
        transfer.body = Utf8(record.info.Body);
    }
    record.transfer = transport_->Send(std::move(transfer));
}

// Runs off the UI thread, so it leaves the records alone and copies what it needs into
// notifications. Redirects carry their new address along; a status that is neither followed nor a
// redirect is dropped.
void CCalvexHTTPClient::Post(const std::vector<http::StatusReport>& reports) {
    std::vector<Notification> notifications;
    for (const auto& report : reports) {
        if (transfer::IsFollowedStatus(report.status)) {
            notifications.push_back({report.transfer, report.status, report.error, {}});
        } else if (report.status == http::STATUS_REDIRECT) {
            notifications.push_back({report.transfer, report.status, 0,
                                     std::make_shared<const std::u16string>(platform::Utf8ToUtf16(report.address))});
        }
    }
    if (notifications.empty()) {
        return;
    }
    // One item for them all, so that they cost the UI thread one wake-up; posted while the dispatcher is held
    // registered, as the application may be ending it meanwhile.
    std::weak_ptr<CCalvexHTTPClient*> alive = alive_;
    CThreadDispatcher::PostToMainDispatcher([alive, notifications = std::move(notifications)] {
        for (const auto& notification : notifications) {
            // Looked up for each report: a handler of an earlier one may have ended the client.
            const auto client = alive.lock();
            if (!client) {
                return;
            }
            (*client)->OnNotification(notification);
        }
    });
}

void CCalvexHTTPClient::OnNotification(const Notification& notification) {
    auto* record = FindByTransfer(notification.transfer);
    if (record == nullptr || record->status == CalvexHTTPStatus::Cancelled) {
        return;
    }
    const RequestID id = record->id;
    switch (notification.status) {
    case http::STATUS_CONNECTING_TO_SERVER:
        record->status = CalvexHTTPStatus::Connecting;
        break;
    case http::STATUS_CONNECTED_TO_SERVER:
        record->status = CalvexHTTPStatus::Connected;
        break;
    case http::STATUS_SENDING_REQUEST:
        record->status = CalvexHTTPStatus::Sending;
        break;
    case http::STATUS_REDIRECT:
        record->status = CalvexHTTPStatus::Redirected;
        break;
    case http::STATUS_REQUEST_COMPLETE:
        // Returns without the common report below, because completion leads to different states
        // and reports them itself.
        OnRequestComplete(id, notification.error);
        return;
    default:
        return;
    }
    const auto length = notification.information ? static_cast<std::uint32_t>(notification.information->size()) : 0U;
    Report(id, notification.information, length);
}

// Comes once when the response arrives and again whenever more of the body is waiting. Errors are
// sorted out first, then requests without a body stream, and the Receiving state tells a later
// call from the first. The record exists here, as OnNotification has just found it and no handler
// has run since.
void CCalvexHTTPClient::OnRequestComplete(RequestID id, platform::DWORD error) {
    auto* record = Find(id);
    if (error == http::ERROR_INTERNET_CANNOT_CONNECT) {
        // Tried once per request: the resubmitted record has alternateTaken set, so a second
        // connection failure ends in Fail.
        if (!record->alternateTaken && connectionManager_.TryAlternatePath(record->connection)) {
            ResubmitOnAlternatePath(id);
        } else {
            Fail(id);
        }
        return;
    }
    if (error == http::ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED && !record->certificateRetried) {
        // Sent again without a certificate, once: a server that keeps asking would otherwise be asked for ever.
        record->certificateRetried = true;
        // Drops the old transfer and resets the reader before sending, so the second attempt
        // starts with a fresh transfer id and without a decoder.
        CloseHandles(*record);
        Dispatch(*record);
        return;
    }
    if (error != 0) {
        Fail(id);
        return;
    }
    if (!record->body) {
        if (record->headerHandler) {
            // Copied for the same reason as in Report: the handler may cancel the request and so
            // destroy the record that holds it.
            const auto handler = record->headerHandler;
            handler(id, ReadHeaders(*record));
            if ((record = Find(id)) == nullptr) {
                return;
            }
        }
        record->status = CalvexHTTPStatus::Completed;
        Report(id);
        if (Find(id) != nullptr) {
            Finish(id);
        }
        return;
    }
    if (record->status == CalvexHTTPStatus::Receiving) {
        ReadLoop(id);
        return;
    }
    FirstResponse(id);
}

void CCalvexHTTPClient::ResubmitOnAlternatePath(RequestID id) {
    auto* record = Find(id);
    // Everything the new record needs is copied out first, because Remove destroys the old one.
    // Remove also passes the turn on, so if another request was waiting for this server, the
    // resubmitted one queues behind it.
    const RequestInfo info = record->info;
    auto statusHandler = record->statusHandler;
    auto headerHandler = record->headerHandler;
    auto body = record->body;
    record->status = CalvexHTTPStatus::Cancelled;
    Remove(id);
    // The request keeps its number on the other path.
    const RequestID next = nextRequestId_;
    // Submit takes its number from this counter. With request 5 and a counter of 9, it is set to
    // 5, Submit uses 5 and leaves 6, and the line after puts 9 back so that no number in use is
    // handed out again.
    nextRequestId_ = id;
    Submit(kAlternatePathTimeoutMs, info, std::move(statusHandler), std::move(headerHandler), std::move(body), true);
    nextRequestId_ = next;
}

void CCalvexHTTPClient::FirstResponse(RequestID id) {
    auto* record = Find(id);
    // Set before anything is read, so that the next completion report goes straight to ReadLoop
    // and the headers are not delivered twice.
    record->status = CalvexHTTPStatus::Receiving;
    Report(id);
    if ((record = Find(id)) == nullptr) {
        return;
    }
    const ResponseHeaders headers = ReadHeaders(*record);
    if (record->headerHandler) {
        const auto handler = record->headerHandler;
        handler(id, headers);
        if ((record = Find(id)) == nullptr) {
            return;
        }
    }
    // Must come before the first read, as the reader inflates only what it reads after this call.
    // The header handler has already run, so the caller sees the headers before any body bytes.
    if (IsCalvexInflated(headers.ContentEncoding)) {
        try {
            record->reader.Inflate();
        } catch (const std::runtime_error&) {
            Fail(id);
            return;
        }
    }
    ReadLoop(id);
}

void CCalvexHTTPClient::ReadLoop(RequestID id) {
    auto* record = Find(id);
    if (record == nullptr || !record->transfer) {
        return;
    }
    // No budget is passed, so one call reads until nothing waits. On Pending the record stays in
    // Receiving, and the next completion report leads back here through OnRequestComplete.
    switch (record->reader.ReadWaiting(*transport_, *record->transfer, *record->body)) {
    case BodyReader::Outcome::Pending:
        return;
    case BodyReader::Outcome::End:
        record->status = CalvexHTTPStatus::Completed;
        Report(id);
        if (Find(id) != nullptr) {
            Finish(id);
        }
        return;
    case BodyReader::Outcome::ReadFailed:
    case BodyReader::Outcome::WriteFailed:
    case BodyReader::Outcome::TooLarge:
    case BodyReader::Outcome::MoreWaiting:  // not asked for: these bodies are read whole
        Fail(id);
        return;
    }
}

ResponseHeaders CCalvexHTTPClient::ReadHeaders(Record& record) {
    TransferHeaders query(*transport_, record.transfer);
    return ReadResponseHeaders(query, nullptr);
}

void CCalvexHTTPClient::Report(RequestID id, CalvexStatusInformation information, std::uint32_t length) {
    auto* record = Find(id);
    if (record == nullptr || !record->statusHandler) {
        return;
    }
    // A copy: the handler may cancel the request, which destroys its own handler.
    const auto handler = record->statusHandler;
    // Handlers get an empty string in place of a null pointer, so they can read the information
    // for every status.
    handler(id, record->status, information ? information : std::make_shared<const std::u16string>(), length);
}

void CCalvexHTTPClient::Finish(RequestID id) {
    auto* record = Find(id);
    // Done before Remove, which erases the record and its hold on the connection and may at once
    // request a connection for the next waiting request.
    connectionManager_.ReleaseConnection(record->connection, true);
    Remove(id);
}

void CCalvexHTTPClient::Fail(RequestID id) {
    // Callers must have made sure that the record exists. The state is set before the report, so a
    // handler that cancels the request from inside it changes nothing and the removal stays with
    // the lines below.
    Find(id)->status = CalvexHTTPStatus::Error;
    Report(id);
    if (Find(id) != nullptr) {
        Remove(id);
    }
}

void CCalvexHTTPClient::CloseHandles(Record& record) {
    if (record.transfer) {
        transport_->Close(*record.transfer);
        record.transfer.reset();
    }
    // Also drops the decoder, so a request sent again decides afresh from its new headers whether
    // to inflate.
    record.reader.Reset();
}

void CCalvexHTTPClient::Remove(RequestID id) {
    const auto found =
        std::find_if(records_.begin(), records_.end(), [id](const Record& record) { return record.id == id; });
    if (found == records_.end()) {
        return;
    }
    CloseHandles(*found);
    // Taken before the erase, which destroys the record. A request cancelled while it still waits
    // for its turn holds none; passing one on for it would start a second request beside the one
    // running on that server.
    const bool heldTurn = found->holdsTurn;
    const RequestInfo info = found->info;
    records_.erase(found);
    if (heldTurn) {
        StartNextWaiting(info);
    }
}

void CCalvexHTTPClient::CancelRequest(RequestID id) {
    auto* record = Find(id);
    // A request in one of these states is already on its way out: Completed and Error are set
    // before the last report, and Finish or Fail removes the record after it.
    if (record == nullptr || record->status == CalvexHTTPStatus::Completed ||
        record->status == CalvexHTTPStatus::Error || record->status == CalvexHTTPStatus::Cancelled) {
        return;
    }
    // No Report follows, so the caller hears nothing more; Remove closes the transfer and lets the
    // next request for this server start.
    record->status = CalvexHTTPStatus::Cancelled;
    Remove(id);
}

}  // namespace Parvel::Services::HTTP
