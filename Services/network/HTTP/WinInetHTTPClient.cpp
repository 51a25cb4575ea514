/*
 * Drives requests from submission to removal as entries of requests_, looked up by number or by
 * transfer. Submit either asks for a connection or parks the entry as Prewaiting; a Connected
 * report leads to Dispatch, which hands the transfer to the transport. The transport's reports are
 * posted to the UI thread, matched to their entry by transfer, and lead to body reading,
 * EndRequest or Fail. Handlers may cancel or submit requests, so code that calls one looks its
 * entry up again by number afterwards. Whoever removes an entry that holds its server's slot
 * passes the slot to a waiting one.
 */
#include "HTTP/WinInetHTTPClient.h"

#include "HTTP/TransferParts.h"

#include "tarnwell/ThreadDispatcher.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <string>

namespace Parvel::Services::HTTP {
namespace {

using transfer::kDefaultAgent;
using transfer::SameServer;
using transfer::Utf8;
using transfer::VerbText;

namespace http = platform::http;

WinInetHTTPClient::Ptr& TheInstance() {
    static WinInetHTTPClient::Ptr instance;
    return instance;
}

// Decimal digits and the minus sign are ASCII, so each char widens directly to one UTF-16 unit.
std::u16string Decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The body goes out as its 16-bit units, low byte first.
std::string BodyBytes(const Bstrlib::BString& body) {
    // Two bytes are written per unit: u"A" is 0x0041 and goes out as 41 00.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(body.length()) * 2);
    for (std::int32_t i = 0; i < body.length(); ++i) {
        bytes.push_back(static_cast<char>(body[i] & 0xFF));
        bytes.push_back(static_cast<char>(body[i] >> 8));
    }
    return bytes;
}

}  // namespace

WinInetHTTPClient::Ptr WinInetHTTPClient::Instance() {
    auto& instance = TheInstance();
    // After ReleaseInstance the pointer is empty again, so a later call makes a new client while
    // earlier users may still hold the old one.
    if (!instance) {
        instance = new WinInetHTTPClient();
    }
    return instance;
}

WinInetHTTPClient::Ptr WinInetHTTPClient::Existing() { return TheInstance(); }

void WinInetHTTPClient::ReleaseInstance() { TheInstance().reset(); }

WinInetHTTPClient::WinInetHTTPClient(ClientSettings settings)
    : settings_(settings), alive_(std::make_shared<WinInetHTTPClient*>(this)) {
    http::TransportSettings transportSettings;
    transportSettings.receiveTimeoutMs = settings.receiveTimeoutMs;
    transportSettings.transferTimeoutMs = settings.transferTimeoutMs;
    transportSettings.lowSpeedBytesPerSecond = settings.lowSpeedBytesPerSecond;
    transportSettings.lowSpeedSeconds = settings.lowSpeedSeconds;
    // Created last, because its callback copies alive_ and may run on the transport's thread as
    // soon as the transport works.
    transport_ = std::make_unique<http::HttpTransport>(
        [this](const std::vector<http::StatusReport>& reports) { InternetStatusCallback(reports); }, transportSettings);
}

WinInetHTTPClient::~WinInetHTTPClient() {
    // The order matters: cancelling closes transfers and so needs the transport, and the
    // transport's callback reads alive_, so the transport goes before it. Items still queued on
    // the dispatcher then fail to lock their weak_ptr and do nothing.
    CancelAllRequests();
    transport_.reset();
    alive_.reset();
}

void WinInetHTTPClient::SetLogger(Log::ScopedLogPtr log) { log_ = std::move(log); }

WinInetHTTPClient::ActiveRequest* WinInetHTTPClient::Find(RequestID id) {
    const auto found = FindIterator(id);
    // Entries sit in a std::list, so the pointer survives adding and removing other entries, but
    // not the erasure of this one.
    return found == requests_.end() ? nullptr : &*found;
}

WinInetHTTPClient::Requests::iterator WinInetHTTPClient::FindIterator(RequestID id) {
    return std::find_if(requests_.begin(), requests_.end(), [id](const ActiveRequest& r) { return r.id == id; });
}

WinInetHTTPClient::ActiveRequest* WinInetHTTPClient::FindByTransfer(http::TransferId transfer) {
    for (auto& request : requests_) {
        // An entry without a transfer holds an empty optional, which equals no transfer number, so
        // waiting requests are never matched.
        if (request.transfer == transfer) {
            return &request;
        }
    }
    return nullptr;
}

RequestID WinInetHTTPClient::SubmitRequest(const RequestInfo& info, StatusHandler statusHandler,
                                           HeaderHandler headerHandler, std::shared_ptr<std::iostream> body) {
    return Submit(info, std::move(statusHandler), std::move(headerHandler), std::move(body), false);
}

RequestID WinInetHTTPClient::Submit(const RequestInfo& info, StatusHandler statusHandler, HeaderHandler headerHandler,
                                    std::shared_ptr<std::iostream> body, bool alternateTaken) {
    Log(u"Submitrequest start");
    ActiveRequest request;
    request.info = info;
    // Counts the listed requests to the same server that are past prewaiting; the new one is not
    // in the list yet. With a limit of 1, the first request finds 0 and starts, and a second finds
    // 1 and waits. An entry whose final handler is running still counts, so a request submitted
    // from that handler waits until the slot is passed on.
    const auto existing = std::count_if(requests_.begin(), requests_.end(), [&](ActiveRequest& other) {
        return SameServer(other.info, request.info) && other.status != Status::Prewaiting;
    });
    Log(u"existingConnectionCount == ", static_cast<long long>(existing));
    request.id = nextRequestId_++;
    if (Logging()) {
        Log(u"request id ", request.id, u" for ", request.info.Url.ToLogString());
    }
    request.statusHandler = std::move(statusHandler);
    request.headerHandler = std::move(headerHandler);
    request.body = std::move(body);
    request.alternateTaken = alternateTaken;
    request.reader.SetMaximumSize(request.info.MaximumBodySize);
    Log(u"simultaneous connection limit ", static_cast<unsigned long long>(kHostLimit));
    if (static_cast<std::size_t>(existing) < kHostLimit) {
        Log(u"pushing connection immediately");
        AskForConnection(request);
    } else {
        Log(u"prewaiting");
        request.status = Status::Prewaiting;
    }
    requests_.push_back(std::move(request));
    // The local request has been moved from, so the number is read from the stored entry.
    return requests_.back().id;
}

void WinInetHTTPClient::AskForConnection(ActiveRequest& request) {
    // Marks the entry as occupying its server's slot; RemoveRequest passes the slot on only when
    // this is set.
    request.holdsSlot = true;
    request.connectionWatch.disconnect();
    request.connection = connectionManager_.RequestConnection(request.info.Url.ToString().data());
    // Submit passes a local that is moved into the list afterwards, so the watch captures the
    // number and not the reference.
    const RequestID id = request.id;
    request.connectionWatch = request.connection->ConnectStatusHandler(
        [this, id](ConnectionStatus::Value status) { ConnectionStatusCallback(id, status); });
}

// Starts at most one waiting request for the server of info, the one nearest the front of the
// list. New entries join at the back, so earlier submissions go first. The caller must have given
// up the slot, as no count is made here.
void WinInetHTTPClient::ActivateNext(RequestInfo& info) {
    for (auto& entry : requests_) {
        if (Logging()) {
            Log(u"List entry: ", entry.info.Url.GetServer(), u" ", entry.info.Url.GetPort(), u" ",
                entry.info.Url.ToLogString(), u" status ", static_cast<int>(entry.status));
        }
        if (entry.status == Status::Prewaiting && SameServer(entry.info, info)) {
            Log(u"found a matching prewaiting request, activating");
            entry.status = Status::WaitingForConnection;
            AskForConnection(entry);
            return;
        }
    }
}

void WinInetHTTPClient::ConnectionStatusCallback(RequestID id, ConnectionStatus::Value status) {
    Log(u"ConnectionStatusCallback for ", id, u" status is ", static_cast<int>(status));
    auto* request = Find(id);
    if (request == nullptr) {
        return;
    }
    Log(u"Found id");
    switch (status) {
    case ConnectionStatus::Connected: {
        // A request that has moved on to Connecting or later is not sent again when the connection
        // reports Connected once more.
        if (request->status != Status::WaitingForConnection) {
            return;
        }
        request->sessionOpen = false;
        request->agent = Utf8(request->info.UserAgent.length() > 0 ? request->info.UserAgent
                                                                     : Bstrlib::BString(kDefaultAgent));
        const auto proxy = request->connection->GetProxy();
        request->proxy = proxy.HasValue ? std::optional<std::string>(Utf8(proxy.Value)) : std::nullopt;
        request->sessionOpen = true;
        Dispatch(*request);
        return;
    }
    case ConnectionStatus::Disconnected:
    case ConnectionStatus::Unavailable:
        Log(u"disconnected, so returning error");
        request->status = Status::Error;
        NotifyStatus(id);
        // The handler may have removed the entry, and one that is ending is left to EndRequest
        // further up the stack. Clearing holdsSlot before activating the next request keeps
        // RemoveRequest from activating a second one.
        if ((request = Find(id)) != nullptr && !request->ending) {
            request->holdsSlot = false;
            ActivateNext(request->info);
            RemoveRequest(id);
        }
        return;
    case ConnectionStatus::Connecting:
        Log(u"status is connecting, so waiting");
        // Drops the running transfer and rewinds the body, then returns to waiting, so that the
        // next Connected sends the request afresh.
        CloseHandles(*request);
        request->status = Status::WaitingForConnection;
        NotifyStatus(id);
        return;
    }
}

void WinInetHTTPClient::Dispatch(ActiveRequest& request) {
    Log(u"dispatching request");
    http::TransferRequest transfer;
    transfer.verb = VerbText(request.info.Verb);
    transfer.url = Utf8(request.info.Url.ToString());
    transfer.proxy = request.proxy;
    transfer.userAgent = request.agent;
    transfer.referrer = Utf8(request.info.Referrer);
    transfer.useCookies = request.info.UseCookies;
    transfer.keepConnection = request.info.KeepConnection;
    transfer.body = BodyBytes(request.info.Body);

    auto& headers = transfer.headers;
    // A date given by the submitter wins over the remembered one, which is looked up only when the
    // request asks for it.
    if (request.info.IfModifiedSince.length() > 0) {
        headers.push_back("If-Modified-Since: " + Utf8(request.info.IfModifiedSince));
    } else if (request.info.UseRememberedLastModified) {
        if (const auto* remembered = lastModified_.Find(request.info.Url.ToString())) {
            headers.push_back("If-Modified-Since: " + Utf8(*remembered));
        }
    }
    // A range goes out only together with If-Range, so that a server whose resource has changed
    // answers with the whole of it. An end of 0 leaves the range open: start 500 with end 0 gives
    // "bytes=500-", with end 999 "bytes=500-999".
    if (request.info.RangeRequest && request.info.IfRange.length() > 0) {
        std::string range = "Range: bytes=" + std::to_string(request.info.RangeStart) + "-";
        if (request.info.RangeEnd != 0) {
            range += std::to_string(request.info.RangeEnd);
        }
        headers.push_back(range);
        headers.push_back("If-Range: " + Utf8(request.info.IfRange));
    }
    // FirstCompletion switches the reader to inflating when the response names a compressed
    // encoding.
    headers.push_back("Accept-Encoding: gzip,deflate");

    Log(u"sending httprequest");
    // Reports come back as items posted to this same thread, so the transfer is stored here before
    // the first of them is matched.
    request.transfer = transport_->Send(std::move(transfer));
}

void WinInetHTTPClient::InternetStatusCallback(const std::vector<http::StatusReport>& reports) {
    std::vector<http::StatusReport> followed;
    for (const auto& report : reports) {
        // The line of the format "InternetStatusCallback hi = %i st = %i\n", put together directly: it is written
        // for every status of every request.
        platform::OutputDebugString(u"InternetStatusCallback hi = " + Decimal(static_cast<int>(report.transfer)) +
                                    u" st = " + Decimal(static_cast<int>(report.status)) + u"\n");
        if (transfer::IsFollowedStatus(report.status)) followed.push_back(report);
    }
    // A batch without a followed status posts nothing and does not wake the UI thread.
    if (followed.empty()) {
        return;
    }
    // Posted while the dispatcher is held registered: the application may be ending it meanwhile.
    std::weak_ptr<WinInetHTTPClient*> alive = alive_;
    CThreadDispatcher::PostToMainDispatcher([alive, followed = std::move(followed)] {
        for (const auto& report : followed) {
            // Looked up for each report: a handler of an earlier one may have ended the client.
            const auto client = alive.lock();
            if (!client) {
                return;
            }
            (*client)->ThreadsafeInternetStatusCallback(report.transfer, report.status, report.error);
        }
    });
}

void WinInetHTTPClient::ThreadsafeInternetStatusCallback(http::TransferId transfer, platform::DWORD status,
                                                         platform::DWORD error) {
    Log(u"Threadsafe internet status callback ", u"hInternet ", static_cast<unsigned long long>(transfer),
        u" dwInternetStatus ", status);
    // CloseHandles clears the entry's transfer, so reports still queued for a closed transfer end
    // here unmatched.
    auto* request = FindByTransfer(transfer);
    if (request == nullptr) {
        Log(u"unable to match to request");
        return;
    }
    const RequestID id = request->id;
    Log(u"requestid is ", id);
    if (Logging()) {
        Log(u"path is ", request->info.Url.ToLogString());
    }
    if (request->status == Status::Cancelled) {
        return;
    }
    switch (status) {
    case http::STATUS_CONNECTING_TO_SERVER:
        request->status = Status::Connecting;
        NotifyStatus(id);
        return;
    case http::STATUS_CONNECTED_TO_SERVER:
        request->status = Status::Connected;
        NotifyStatus(id);
        return;
    case http::STATUS_SENDING_REQUEST:
        request->status = Status::Sending;
        NotifyStatus(id);
        return;
    case http::STATUS_CONNECTION_CLOSED:
    case http::STATUS_HANDLE_CLOSING:
        // While the body is being received, a closed connection does not end the request: bytes
        // may still wait to be read, and ReadLoop finds the end or the failure itself.
        if (request->status == Status::Receiving) {
            return;
        }
        Log(u"closing or closed");
        if (!IsFinal(request->status)) {
            Log(u"connection reset");
            request->status = Status::Error;
        }
        EndRequest(id);
        return;
    case http::STATUS_REQUEST_COMPLETE:
        OnRequestComplete(id, error);
        return;
    // STATUS_RECEIVING_RESPONSE and STATUS_CLOSING_CONNECTION pass the filter but change nothing
    // here.
    default:
        return;
    }
}

// May run several times for one request: the first success starts the body, and later ones,
// arriving while it is Receiving, ask for another read pass.
void WinInetHTTPClient::OnRequestComplete(RequestID id, platform::DWORD error) {
    auto* request = Find(id);
    if (error != 0) {
        Log(u"async_result error ", error);
        // The alternate path is tried once per request, only for a failure to connect;
        // alternateTaken travels with the resubmission and stops a second attempt.
        if (error == http::ERROR_INTERNET_CANNOT_CONNECT && !request->alternateTaken &&
            connectionManager_.TryAlternatePath(request->connection)) {
            TakeAlternatePath(id);
            return;
        }
        Fail(id);
        return;
    }
    // Without a stream only the headers are wanted: they are reported, the transfer is closed with
    // its body unread, and the request completes.
    if (!request->body) {
        if (request->headerHandler) {
            const auto handler = request->headerHandler;
            handler(id, GetResponseHeaders(*request));
            if ((request = Find(id)) == nullptr) {
                return;
            }
        }
        Log(u"status::completed for headeronly");
        request->status = Status::Completed;
        if (request->transfer) {
            transport_->Close(*request->transfer);
            request->transfer.reset();
        }
        EndRequest(id);
        return;
    }
    if (request->status == Status::Receiving) {
        ReadWhenIdle(*request);
        return;
    }
    request->status = Status::Receiving;
    NotifyStatus(id);
    // The Receiving handler runs before the headers are read and may have cancelled the request.
    if (Find(id) != nullptr) {
        FirstCompletion(id);
    }
}

void WinInetHTTPClient::TakeAlternatePath(RequestID id) {
    Log(u"attemping alternate path");
    auto found = FindIterator(id);
    CloseHandles(*found);
    // Copied out because RemoveRequest destroys the entry. It also passes the slot to a request
    // waiting for the same server, in which case the resubmitted one prewaits behind it.
    const RequestInfo info = found->info;
    auto statusHandler = found->statusHandler;
    auto headerHandler = found->headerHandler;
    auto body = found->body;
    RemoveRequest(id);
    // The resubmitted request keeps its number.
    const RequestID next = nextRequestId_;
    // Submit takes its number from nextRequestId_, so the counter is set back for one call. With
    // request 7 failing while the counter is 9, Submit assigns 7 and leaves 8, and the 9 is then
    // restored.
    nextRequestId_ = id;
    Submit(info, std::move(statusHandler), std::move(headerHandler), std::move(body), true);
    nextRequestId_ = next;
}

void WinInetHTTPClient::EndRequest(RequestID id) {
    Log(u"endrequest+ for ", id);
    auto* request = Find(id);
    // While this is set, CancelRequest, CancelAllRequests and RemoveRequest leave the entry alone,
    // so the lookups after the handler still find it and need no null check.
    request->ending = true;
    if (request->status == Status::Completed) {
        Log(u"dispatching completion");
    } else if (request->status < Status::Completed) {
        request->status = Status::Error;
        Log(2, u"premature end, dispatching error");
    }
    NotifyStatus(id);
    request = Find(id);
    const bool completed = request->status == Status::Completed;
    Log(completed ? u"completed" : u"didnt complete");
    connectionManager_.ReleaseConnection(request->connection, completed);
    if (Logging()) {
        Log(u"Activating next request ", request->info.Url.GetServer(), u" ", request->info.Url.GetPort());
        Log(u"length of tostring: ", request->info.Url.ToString().length());
    }
    // The slot is passed on here, so the flag is cleared to keep RemoveRequest from passing it on
    // again.
    request->holdsSlot = false;
    ActivateNext(request->info);
    request = Find(id);
    // RemoveRequest refuses an entry that is still marked as ending.
    request->ending = false;
    CloseHandles(*request);
    RemoveRequest(id);
}

void WinInetHTTPClient::NotifyStatus(RequestID id) {
    auto* request = Find(id);
    if (request == nullptr || !request->statusHandler) {
        return;
    }
    // A copy: the handler may cancel the request, which destroys its own handler.
    const auto handler = request->statusHandler;
    handler(id, request->status);
}

void WinInetHTTPClient::Fail(RequestID id) {
    Find(id)->status = Status::Error;
    NotifyStatus(id);
    // The entry is not marked as ending here, so the handler may already have removed it through
    // CancelAllRequests; RemoveRequest accepts an unknown number.
    RemoveRequest(id);
}

void WinInetHTTPClient::CloseHandles(ActiveRequest& request) {
    if (request.transfer) {
        transport_->Close(*request.transfer);
        request.transfer.reset();
    }
    request.sessionOpen = false;
    request.reader.Reset();
    // Rewinds the stream so that a restarted transfer writes from the beginning. clear() resets
    // only the error flags, not the contents, and must come first because seeking fails on a
    // failed stream. A cancelled request's stream keeps its position.
    if (request.status < Status::Cancelled && request.body) {
        request.body->clear();
        request.body->seekp(0);
        request.body->seekg(0);
    }
}

void WinInetHTTPClient::RemoveRequest(RequestID id) {
    const auto found = FindIterator(id);
    if (found == requests_.end() || found->ending) {
        return;
    }
    CloseHandles(*found);
    // Flag and info are saved before the erase because both are needed after it. Only a slot
    // holder activates a successor: if A runs while B and C wait for the same server, removing B
    // must not start C.
    const bool heldSlot = found->holdsSlot;
    RequestInfo info = found->info;
    requests_.erase(found);
    if (heldSlot) {
        ActivateNext(info);
    }
}

void WinInetHTTPClient::CancelRequest(RequestID id) {
    auto* request = Find(id);
    if (request == nullptr || request->ending || IsFinal(request->status)) {
        return;
    }
    Log(u"Found request to cancel, and cancelling it.");
    // Set before CloseHandles, which then leaves the caller's stream untouched.
    request->status = Status::Cancelled;
    CloseHandles(*request);
    RemoveRequest(id);
}

void WinInetHTTPClient::CancelAllRequests() {
    for (auto entry = requests_.begin(); entry != requests_.end();) {
        // An ending entry is still in use by EndRequest further up the stack, which removes it.
        // The others are erased directly rather than through RemoveRequest, so no waiting request
        // is started in the middle of the sweep.
        if (entry->ending) {
            ++entry;
            continue;
        }
        entry->status = Status::Cancelled;
        CloseHandles(*entry);
        entry = requests_.erase(entry);
    }
}

}  // namespace Parvel::Services::HTTP
