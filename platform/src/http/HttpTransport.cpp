#include "platform/HttpTransport.h"

#include "platform/HttpHeaderBlock.h"
#include "platform/HttpRedirect.h"
#include "platform/ThreadStart.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace platform::http {
namespace {

// The internet layer's error for a transfer that libcurl ended with code.
DWORD MapError(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return ERROR_INTERNET_SECURITY_ERROR;
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return ERROR_HTTP_REDIRECT_FAILED;
    default:
        return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

// Read bytes are moved out of a transfer's buffer once this many have gathered at its front.
constexpr std::size_t kCompactionSize = 64 * 1024;

struct CurlGlobal {
    CurlGlobal() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not start");
        }
    }
};

void EnsureCurlGlobal() {
    static CurlGlobal global;
}

constexpr int kMaximumHops = 10;

// How long the worker keeps polling the network without sleeping after it last had something to do while a
// transfer runs. A small request's answer from a nearby server comes within this, so the worker neither sleeps nor
// has to be woken for it; the price is a little processor time (yielded) on a quiet wait.
constexpr std::chrono::microseconds kShortPoll{100};

// How long progress of a running transfer may wait for what follows it, so that a nearby server's answer and the
// progress before it reach the callers together: well below what a person could see on a progress display.
constexpr std::chrono::milliseconds kProgressHold{5};

// The statuses that only tell how far a transfer has come; the callers need not act on them at once.
bool IsProgress(DWORD status) {
    return status == STATUS_CONNECTING_TO_SERVER || status == STATUS_CONNECTED_TO_SERVER ||
           status == STATUS_SENDING_REQUEST;
}

struct InjectedFailures {
    std::mutex mutex;
    DWORD error = 0;
    int remaining = 0;
};

InjectedFailures& Injected() {
    static InjectedFailures failures;
    return failures;
}

// The failure injected for the transfer being started, if one is left.
std::optional<DWORD> TakeInjectedFailure() {
    auto& failures = Injected();
    std::lock_guard lock(failures.mutex);
    if (failures.remaining == 0) {
        return std::nullopt;
    }
    --failures.remaining;
    return failures.error;
}

bool IsRedirect(long code) { return code == 301 || code == 302 || code == 303 || code == 307 || code == 308; }

}  // namespace

class HttpTransport::Worker {
public:
    // Everything libcurl touches runs on the worker thread; the fields under "shared" are guarded by the worker's
    // mutex, the rest belong to the worker thread.
    struct Transfer {
        Worker* owner = nullptr;
        TransferId id = 0;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        std::string postBody;
        HeaderBlock arriving;
        bool reportedConnecting = false;
        bool reportedSending = false;
        bool inMulti = false;
        std::chrono::steady_clock::time_point lastActivity;
        std::chrono::milliseconds receiveTimeout{0};
        TransferRequest::Redirects redirects = TransferRequest::Redirects::Any;
        std::string url;       // the address of the hop under way
        int hops = 0;
        std::optional<std::string> nextHop;  // a same-origin hop to follow once this response ends
        long nextHopCode = 0;
        bool tooManyHops = false;
        std::optional<DWORD> injectedFailure;  // the transfer fails with it instead of connecting

        // shared
        bool headersFinal = false;
        HeaderBlock finalHeaders;
        std::string buffer;
        std::size_t readPosition = 0;
        bool finished = false;
        bool done = false;  // libcurl has let go of it: closing it needs no wake-up of the worker
        DWORD failure = 0;
        bool readerWaiting = false;
        bool paused = false;
        bool closed = false;

        std::size_t Buffered() const { return buffer.size() - readPosition; }
    };

    Worker(StatusCallback callback, TransportSettings settings)
        : callback_(std::move(callback)), settings_(std::move(settings)) {
        EnsureCurlGlobal();
        multi_ = curl_multi_init();
        cookies_ = curl_share_init();
        if (multi_ == nullptr || cookies_ == nullptr) {
            throw std::runtime_error("libcurl could not start");
        }
        curl_share_setopt(cookies_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        thread_ = platform::StartThread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& [id, transfer] : transfers_) {
            Free(*transfer);
        }
        curl_multi_cleanup(multi_);
        curl_share_cleanup(cookies_);
    }

    TransferId Send(TransferRequest request) {
        auto transfer = std::make_unique<Transfer>();
        transfer->injectedFailure = TakeInjectedFailure();
        std::lock_guard lock(mutex_);
        transfer->owner = this;
        transfer->id = nextId_++;
        const auto id = transfer->id;
        Configure(*transfer, std::move(request));
        transfers_.emplace(id, std::move(transfer));
        additions_.push_back(id);
        curl_multi_wakeup(multi_);
        return id;
    }

    std::optional<std::string> QueryStatusCode(TransferId id) {
        std::lock_guard lock(mutex_);
        const auto* transfer = Find(id);
        if (transfer == nullptr || !transfer->headersFinal) {
            return std::nullopt;
        }
        return transfer->finalHeaders.StatusCode();
    }

    std::optional<std::string> QueryHeader(TransferId id, std::string_view name) {
        std::lock_guard lock(mutex_);
        const auto* transfer = Find(id);
        if (transfer == nullptr || !transfer->headersFinal) {
            return std::nullopt;
        }
        return transfer->finalHeaders.Find(name);
    }

    ReadResult Read(TransferId id, std::uint8_t* out, std::size_t capacity) {
        std::lock_guard lock(mutex_);
        auto* transfer = Find(id);
        if (transfer == nullptr) {
            return {ReadResult::Failed, 0, ERROR_INTERNET_INTERNAL_ERROR};
        }
        if (transfer->Buffered() > 0) {
            const auto bytes = std::min(capacity, transfer->Buffered());
            std::memcpy(out, transfer->buffer.data() + transfer->readPosition, bytes);
            transfer->readPosition += bytes;
            // Read bytes leave the buffer without moving the rest while the reader keeps up (the buffer then
            // empties); a reader that lags has the read half moved out once it is large.
            if (transfer->Buffered() == 0) {
                transfer->buffer.clear();
                transfer->readPosition = 0;
            } else if (transfer->readPosition >= kCompactionSize &&
                       transfer->readPosition * 2 >= transfer->buffer.size()) {
                transfer->buffer.erase(0, transfer->readPosition);
                transfer->readPosition = 0;
            }
            if (transfer->paused && transfer->Buffered() < settings_.bufferLimit / 2) {
                transfer->paused = false;
                resumptions_.push_back(id);
                curl_multi_wakeup(multi_);
            }
            return {ReadResult::Data, bytes, 0};
        }
        if (transfer->finished) {
            return transfer->failure == 0 ? ReadResult{ReadResult::End, 0, 0}
                                           : ReadResult{ReadResult::Failed, 0, transfer->failure};
        }
        transfer->readerWaiting = true;
        return {ReadResult::Pending, 0, 0};
    }

    void Close(TransferId id) {
        // Waits for a delivery under way, so that no report of the transfer follows once this returned.
        std::lock_guard delivering(deliveryMutex_);
        std::lock_guard lock(mutex_);
        auto* transfer = Find(id);
        if (transfer == nullptr || transfer->closed) {
            return;
        }
        transfer->closed = true;
        removals_.push_back(id);
        // A transfer that is over holds no socket: the worker frees it on its next pass.
        if (!transfer->done) {
            curl_multi_wakeup(multi_);
        }
    }

private:
    Transfer* Find(TransferId id) {
        const auto found = transfers_.find(id);
        return found == transfers_.end() || found->second->closed ? nullptr : found->second.get();
    }

    // Queues a status for the end of the worker's pass; the caller holds the mutex.
    void Report(const Transfer& transfer, DWORD status, DWORD error = 0) {
        if (!transfer.closed) {
            Queue({transfer.id, status, error, {}});
        }
    }

    // The caller holds the mutex.
    void Queue(StatusReport report) {
        if (reports_.empty()) {
            firstQueued_ = std::chrono::steady_clock::now();
        }
        reports_.push_back(std::move(report));
    }

    // Hands the queued reports to the callbacks in the order they were made, the reports of closed transfers
    // left out. The callers hear a pass's reports together, so one wake-up of theirs serves them all. The
    // callbacks run outside the mutex, so a caller woken by them can read at once; holding the delivery mutex,
    // which Close takes, keeps a Close that returned from being followed by a report.
    void DeliverReports() {
        std::lock_guard delivering(deliveryMutex_);
        {
            std::lock_guard lock(mutex_);
            delivering_.clear();
            for (auto& report : reports_) {
                const auto found = transfers_.find(report.transfer);
                if (found != transfers_.end() && !found->second->closed) {
                    delivering_.push_back(std::move(report));
                }
            }
            reports_.clear();
        }
        if (!delivering_.empty()) {
            callback_(delivering_);
        }
    }

    // When the queued reports are to be delivered: at once when one is more than progress or no transfer runs
    // any more; progress alone may wait for what follows it, up to kProgressHold. The latest time point when
    // nothing is queued.
    std::chrono::steady_clock::time_point DeliveryDue(bool transfersRunning) {
        std::lock_guard lock(mutex_);
        if (reports_.empty()) {
            return std::chrono::steady_clock::time_point::max();
        }
        const bool progressOnly = std::all_of(reports_.begin(), reports_.end(),
                                              [](const StatusReport& report) { return IsProgress(report.status); });
        return progressOnly && transfersRunning ? firstQueued_ + kProgressHold : firstQueued_;
    }

    void Configure(Transfer& transfer, TransferRequest request) {
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            throw std::runtime_error("libcurl could not make a transfer");
        }
        transfer.easy = easy;
        transfer.url = request.url;
        transfer.redirects = request.redirects;
        transfer.receiveTimeout =
            std::chrono::milliseconds(request.receiveTimeoutMs.value_or(settings_.receiveTimeoutMs));
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        // Neither a trickle nor a steady stream without end holds a transfer (and its server's only slot) for
        // longer than these allow; the idle time-out alone restarts with every byte.
        if (settings_.transferTimeoutMs > 0) {
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.transferTimeoutMs));
        }
        if (settings_.lowSpeedBytesPerSecond > 0 && settings_.lowSpeedSeconds > 0) {
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(settings_.lowSpeedBytesPerSecond));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings_.lowSpeedSeconds));
        }
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Same-origin hops are followed by the worker itself, which looks at each one first.
        const bool any = request.redirects == TransferRequest::Redirects::Any;
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, any ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaximumHops));
        // An empty proxy also keeps the environment's proxy variables out.
        curl_easy_setopt(easy, CURLOPT_PROXY, request.proxy ? request.proxy->c_str() : "");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings_.certificateAuthorities.empty()) {
            curl_blob authorities{settings_.certificateAuthorities.data(), settings_.certificateAuthorities.size(),
                                  CURL_BLOB_COPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &authorities);
        }
        curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
        if (!request.referrer.empty()) {
            curl_easy_setopt(easy, CURLOPT_REFERER, request.referrer.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, request.keepConnection ? 0L : 1L);
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, request.keepConnection ? 0L : 1L);
        if (request.useCookies) {
            curl_easy_setopt(easy, CURLOPT_SHARE, cookies_);
            curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        }

        // Only the caller's headers go out: these empty ones take away libcurl's own defaults.
        for (const auto& line : request.headers) {
            transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
        }
        for (const char* line : {"Accept:", "Expect:", "Content-Type:"}) {
            transfer.headerList = curl_slist_append(transfer.headerList, line);
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);

        transfer.postBody = std::move(request.body);
        if (request.verb == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (request.verb == "POST" || !transfer.postBody.empty()) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer.postBody.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.postBody.data());
            if (request.verb != "POST") {
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
            }
        }

        curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &Worker::OnSocket);
        curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Worker::OnConnected);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    }

    void Free(Transfer& transfer) {
        if (transfer.inMulti) {
            curl_multi_remove_handle(multi_, transfer.easy);
        }
        curl_easy_cleanup(transfer.easy);
        curl_slist_free_all(transfer.headerList);
    }

    static Worker& Of(void* transfer) { return *static_cast<Transfer*>(transfer)->owner; }

    static int OnSocket(void* data, curl_socket_t, curlsocktype) {
        auto& transfer = *static_cast<Transfer*>(data);
        auto& worker = Of(data);
        transfer.lastActivity = std::chrono::steady_clock::now();
        std::lock_guard lock(worker.mutex_);
        if (!transfer.reportedConnecting) {
            transfer.reportedConnecting = true;
            worker.Report(transfer, STATUS_CONNECTING_TO_SERVER);
        }
        return CURL_SOCKOPT_OK;
    }

    static int OnConnected(void* data, char*, char*, int, int) {
        auto& transfer = *static_cast<Transfer*>(data);
        auto& worker = Of(data);
        transfer.lastActivity = std::chrono::steady_clock::now();
        std::lock_guard lock(worker.mutex_);
        if (!transfer.reportedSending) {
            transfer.reportedSending = true;
            if (!transfer.reportedConnecting) {
                transfer.reportedConnecting = true;
                worker.Report(transfer, STATUS_CONNECTING_TO_SERVER);
            }
            worker.Report(transfer, STATUS_CONNECTED_TO_SERVER);
            worker.Report(transfer, STATUS_SENDING_REQUEST);
        }
        return CURL_PREREQFUNC_OK;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        transfer.lastActivity = std::chrono::steady_clock::now();
        if (!transfer.arriving.AddLine(std::string_view(data, bytes))) {
            return bytes;
        }
        long code = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 100 && code < 200) {
            return bytes;
        }
        auto& worker = Of(user);
        std::lock_guard lock(worker.mutex_);
        if (IsRedirect(code) && worker.OnRedirect(transfer, code)) {
            return bytes;
        }
        if (!transfer.headersFinal) {
            transfer.headersFinal = true;
            transfer.finalHeaders = transfer.arriving;
            worker.Report(transfer, STATUS_REQUEST_COMPLETE);
        }
        return bytes;
    }

    // Reports a redirect response's hop and answers whether the response is followed (not final). The caller
    // holds the mutex.
    bool OnRedirect(Transfer& transfer, long code) {
        const auto location = transfer.arriving.Find("Location");
        if (!location) {
            return false;
        }
        const char* current = nullptr;
        curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &current);
        const auto target = RedirectTarget(current != nullptr ? current : transfer.url, *location);
        if (target && settings_.reportRedirects && !transfer.closed) {
            Queue({transfer.id, STATUS_REDIRECT, 0, *target});
        }
        if (transfer.redirects == TransferRequest::Redirects::Any) {
            return true;
        }
        if (!target || OriginOf(*target) != OriginOf(transfer.url)) {
            return false;
        }
        if (transfer.hops >= kMaximumHops) {
            transfer.tooManyHops = true;
        } else {
            transfer.nextHop = *target;
            transfer.nextHopCode = code;
        }
        return true;
    }

    // Starts the same-origin hop that the ended response named; false when there is none to follow.
    bool FollowHop(Transfer& transfer, CURLcode result) {
        {
            std::lock_guard lock(mutex_);
            if (!transfer.nextHop || result != CURLE_OK || transfer.closed) {
                return false;
            }
            transfer.url = *transfer.nextHop;
            transfer.nextHop.reset();
            transfer.arriving = HeaderBlock();
            transfer.reportedConnecting = false;
            transfer.reportedSending = false;
            ++transfer.hops;
        }
        curl_easy_setopt(transfer.easy, CURLOPT_URL, transfer.url.c_str());
        // As browsers do: a 303 and a POST answered by 301 or 302 go on as GET; 307 and 308 repeat the request.
        char* method = nullptr;
        curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_METHOD, &method);
        const bool post = method != nullptr && std::strcmp(method, "POST") == 0;
        if (transfer.nextHopCode == 303 || (post && transfer.nextHopCode != 307 && transfer.nextHopCode != 308)) {
            curl_easy_setopt(transfer.easy, CURLOPT_HTTPGET, 1L);
        }
        transfer.lastActivity = std::chrono::steady_clock::now();
        curl_multi_add_handle(multi_, transfer.easy);
        transfer.inMulti = true;
        return true;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        auto& worker = Of(user);
        std::lock_guard lock(worker.mutex_);
        // The body of a redirect that is followed is nobody's.
        if (transfer.closed || transfer.nextHop || transfer.tooManyHops) {
            return size * count;
        }
        if (transfer.Buffered() >= worker.settings_.bufferLimit) {
            transfer.paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        transfer.lastActivity = std::chrono::steady_clock::now();
        transfer.buffer.append(data, size * count);
        worker.WakeReader(transfer);
        return size * count;
    }

    void WakeReader(Transfer& transfer) {
        if (transfer.readerWaiting) {
            transfer.readerWaiting = false;
            Report(transfer, STATUS_REQUEST_COMPLETE);
        }
    }

    // The internet layer's error of a transfer that libcurl ended with result.
    static DWORD ErrorOf(const Transfer& transfer, CURLcode result) {
        return transfer.tooManyHops ? ERROR_HTTP_REDIRECT_FAILED : result == CURLE_OK ? 0 : MapError(result);
    }

    void OnDone(Transfer& transfer, DWORD error) {
        std::lock_guard lock(mutex_);
        transfer.done = true;
        if (!transfer.headersFinal && error == 0) {
            transfer.headersFinal = true;
            transfer.finalHeaders = transfer.arriving;
            Report(transfer, STATUS_REQUEST_COMPLETE);
        }
        if (transfer.headersFinal) {
            transfer.finished = true;
            transfer.failure = error;
            WakeReader(transfer);
        } else if (error == ERROR_INTERNET_CONNECTION_RESET) {
            Report(transfer, STATUS_CONNECTION_CLOSED);
        } else {
            Report(transfer, STATUS_REQUEST_COMPLETE, error);
        }
    }

    // Fails the transfers that received nothing for the receive time-out (a paused transfer waits for its
    // reader, not for the network) and answers how long the worker may sleep before the next one is due.
    int EndSilentTransfers() {
        using namespace std::chrono;
        const auto now = steady_clock::now();
        milliseconds sleep(1000);
        std::vector<Transfer*> silent;
        {
            std::lock_guard lock(mutex_);
            for (auto& [id, transfer] : transfers_) {
                if (!transfer->inMulti || transfer->paused) {
                    continue;
                }
                const auto limit = transfer->receiveTimeout;
                const auto quiet = duration_cast<milliseconds>(now - transfer->lastActivity);
                if (quiet >= limit) {
                    silent.push_back(transfer.get());
                } else {
                    sleep = std::min(sleep, limit - quiet);
                }
            }
        }
        for (auto* transfer : silent) {
            curl_multi_remove_handle(multi_, transfer->easy);
            transfer->inMulti = false;
            OnDone(*transfer, ErrorOf(*transfer, CURLE_OPERATION_TIMEDOUT));
        }
        return static_cast<int>(std::max<milliseconds::rep>(sleep.count(), 1));
    }

    void Run() {
        auto lastBusy = std::chrono::steady_clock::now();
        for (;;) {
            // Only this thread erases transfers, so the pointers stay valid after the lock is left.
            std::vector<Transfer*> additions;
            std::vector<Transfer*> resumptions;
            std::vector<TransferId> removals;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) {
                    return;
                }
                for (const auto id : additions_) {
                    auto& transfer = *transfers_.at(id);
                    if (!transfer.closed) {
                        transfer.lastActivity = std::chrono::steady_clock::now();
                        additions.push_back(&transfer);
                    }
                }
                for (const auto id : resumptions_) {
                    auto& transfer = *transfers_.at(id);
                    if (!transfer.closed && transfer.inMulti) {
                        transfer.lastActivity = std::chrono::steady_clock::now();
                        resumptions.push_back(&transfer);
                    }
                }
                additions_.clear();
                resumptions_.clear();
                removals.swap(removals_);
            }
            for (auto* transfer : additions) {
                if (transfer->injectedFailure) {
                    OnDone(*transfer, *transfer->injectedFailure);
                    continue;
                }
                curl_multi_add_handle(multi_, transfer->easy);
                transfer->inMulti = true;
            }
            for (auto* transfer : resumptions) {
                curl_easy_pause(transfer->easy, CURLPAUSE_CONT);
            }
            for (const auto id : removals) {
                std::unique_ptr<Transfer> transfer;
                {
                    std::lock_guard lock(mutex_);
                    const auto found = transfers_.find(id);
                    transfer = std::move(found->second);
                    transfers_.erase(found);
                }
                Free(*transfer);
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) {
                    continue;
                }
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                const CURLcode result = message->data.result;
                curl_multi_remove_handle(multi_, transfer->easy);
                transfer->inMulti = false;
                if (!FollowHop(*transfer, result)) {
                    OnDone(*transfer, ErrorOf(*transfer, result));
                }
            }
            const int sleepMs = EndSilentTransfers();
            const auto due = DeliveryDue(running > 0);
            auto now = std::chrono::steady_clock::now();
            if (due <= now) {
                DeliverReports();
            }
            if (!additions.empty() || !resumptions.empty()) {
                lastBusy = now;
            }
            // Shortly after the last activity, with a transfer waiting for the network, poll rather than sleep.
            if (running > 0 && now - lastBusy < kShortPoll) {
                int events = 0;
                curl_multi_poll(multi_, nullptr, 0, 0, &events);
                if (events > 0) {
                    lastBusy = std::chrono::steady_clock::now();
                } else {
                    std::this_thread::yield();
                }
                continue;
            }
            int waitMs = sleepMs;
            if (due > now && due != std::chrono::steady_clock::time_point::max()) {
                const auto held = std::chrono::ceil<std::chrono::milliseconds>(due - now);
                waitMs = std::min(waitMs, static_cast<int>(held.count()));
            }
            curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
            lastBusy = std::chrono::steady_clock::now();
        }
    }

    StatusCallback callback_;
    TransportSettings settings_;
    CURLM* multi_ = nullptr;
    CURLSH* cookies_ = nullptr;
    std::thread thread_;

    std::mutex mutex_;
    bool stopping_ = false;
    TransferId nextId_ = 1;
    std::map<TransferId, std::unique_ptr<Transfer>> transfers_;
    std::vector<TransferId> additions_;
    std::vector<TransferId> removals_;
    std::vector<TransferId> resumptions_;
    // Reports made by the worker, waiting for delivery.
    std::vector<StatusReport> reports_;
    // Taken before mutex_ when both are held: by a delivery throughout, and by Close.
    std::mutex deliveryMutex_;
    std::vector<StatusReport> delivering_;  // the reports of the delivery under way (worker thread)
    std::chrono::steady_clock::time_point firstQueued_;  // when the oldest of reports_ was queued
};

HttpTransport::HttpTransport(StatusCallback callback, TransportSettings settings)
    : worker_(std::make_unique<Worker>(std::move(callback), std::move(settings))) {}

HttpTransport::~HttpTransport() = default;

TransferId HttpTransport::Send(TransferRequest request) { return worker_->Send(std::move(request)); }

std::optional<std::string> HttpTransport::QueryStatusCode(TransferId transfer) {
    return worker_->QueryStatusCode(transfer);
}

std::optional<std::string> HttpTransport::QueryHeader(TransferId transfer, std::string_view name) {
    return worker_->QueryHeader(transfer, name);
}

ReadResult HttpTransport::Read(TransferId transfer, std::uint8_t* buffer, std::size_t capacity) {
    return worker_->Read(transfer, buffer, capacity);
}

void HttpTransport::Close(TransferId transfer) { worker_->Close(transfer); }

}  // namespace platform::http

namespace platform::http::transport_simulation {

void FailNextTransfers(DWORD error, int count) {
    auto& failures = Injected();
    std::lock_guard lock(failures.mutex);
    failures.error = error;
    failures.remaining = count;
}

void Reset() { FailNextTransfers(0, 0); }

}  // namespace platform::http::transport_simulation
