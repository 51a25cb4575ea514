/*
 * Moves log records from calling threads to a TCP socket owned by one thread. Run connects, then
 * alternates Next and SendAll until one of them fails, and finishes with Abandon. The thread can
 * block in two places, so stopping needs two signals: the condition variable for Next and the
 * eventfd for poll. The state moves from Connecting to Connected to Unconnected, or straight to
 * Unconnected, and does not go back.
 */
#include "RecordSender.h"

#include "platform/EventCounter.h"
#include "platform/ThreadStart.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

namespace Log {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kConnectTimeout = std::chrono::seconds(60);
constexpr auto kRecordTimeout = std::chrono::seconds(5);
constexpr auto kDrainTimeout = std::chrono::seconds(1);

enum class Readiness { Ready, TimedOut, Woken };

// Waits until the socket reports one of the events, the deadline passes, or the wake-up descriptor (ignored
// when negative) becomes readable.
Readiness WaitFor(int fd, short events, int wake, Clock::time_point deadline) {
    for (;;) {
        // Rounded up, so that 0.4 ms left waits 1 ms instead of counting as already expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Readiness::TimedOut;
        pollfd watched[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
        // poll takes an int; a longer wait is cut to INT_MAX and the loop goes round again for the
        // rest.
        const int ready = ::poll(watched, 2, static_cast<int>(std::min<decltype(left)>(left, INT_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Readiness::TimedOut;
        // Tested before the socket, so a stop wins when both are ready.
        if (watched[1].revents != 0) return Readiness::Woken;
        // Also covers POLLERR and POLLHUP, which poll reports unasked; the caller's next socket
        // call then shows the error.
        if (watched[0].revents != 0) return Readiness::Ready;
    }
}

}  // namespace

RecordSender::RecordSender(std::string host, std::uint16_t port, std::size_t queueBytes, NoticeMaker notice)
    : host_(std::move(host)),
      port_(port),
      queueBytes_(queueBytes),
      notice_(std::move(notice)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    thread_ = platform::StartThread(&RecordSender::Run, this);
}

RecordSender::~RecordSender() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The flag and the deadline are set before either wake-up, so the woken thread finds both
        // in place.
        stopping_ = true;
        drainDeadline_ = Clock::now() + kDrainTimeout;
    }
    changed_.notify_all();
    platform::AddToEventCounter(wake_);
    thread_.join();
    // Closed after the join because the thread may poll this descriptor until it ends.
    if (wake_ >= 0) ::close(wake_);
}

void RecordSender::Send(Record record) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Abandon changes the state under the same mutex, so no record can enter the queue after
        // it was cleared.
        if (state_.load() == RemoteLogSink::State::Unconnected) return;
        // With a bound of 1000 and 900 bytes queued, a record of 150 is dropped, while a following
        // one of 80 is queued behind the notice. A record larger than the bound never fits.
        if (queuedBytes_ + record.size() > queueBytes_) {
            ++dropped_;
            return;
        }
        if (dropped_ > 0) {
            // The notice stands where the dropped records would have been; it may pass the bound by its size.
            Record droppedNotice = notice_(dropped_);
            dropped_ = 0;
            queuedBytes_ += droppedNotice.size();
            queue_.push_back(std::move(droppedNotice));
        }
        queuedBytes_ += record.size();
        queue_.push_back(std::move(record));
    }
    changed_.notify_one();
}

void RecordSender::Run() {
    const int fd = Connect();
    if (fd >= 0) {
        state_.store(RemoteLogSink::State::Connected);
        Record record;
        while (Next(record) && SendAll(fd, record)) {
        }
        ::close(fd);
    }
    Abandon();
}

int RecordSender::Connect() const {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Numeric forms only: a host name fails here instead of starting a name lookup that the
    // wake-up descriptor could not interrupt.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found) != 0) return -1;
    int connected = -1;
    bool woken = false;
    for (const addrinfo* candidate = found; candidate != nullptr && connected < 0 && !woken;
         candidate = candidate->ai_next) {
        const int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                candidate->ai_protocol);
        if (fd < 0) continue;
        bool ok = ::connect(fd, candidate->ai_addr, candidate->ai_addrlen) == 0;
        // A non-blocking connect normally finishes later. Writability only says that the attempt
        // has ended; SO_ERROR tells whether it succeeded.
        if (!ok && errno == EINPROGRESS) {
            const Readiness readiness = WaitFor(fd, POLLOUT, wake_, Clock::now() + kConnectTimeout);
            woken = readiness == Readiness::Woken;
            int error = 0;
            socklen_t length = sizeof error;
            ok = readiness == Readiness::Ready && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                 error == 0;
        }
        if (ok) {
            connected = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return connected;
}

bool RecordSender::SendAll(int fd, const Record& record) {
    // Fixed once for the whole record, so a peer that accepts a few bytes at a time does not
    // extend it.
    const Clock::time_point recordDeadline = Clock::now() + kRecordTimeout;
    std::size_t sent = 0;
    while (sent < record.size()) {
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE, which
        // would by default end the process.
        const ssize_t result = ::send(fd, record.data() + sent, record.size() - sent, MSG_NOSIGNAL);
        if (result > 0) {
            sent += static_cast<std::size_t>(result);
            continue;
        }
        if (result < 0 && errno == EINTR) continue;
        if (result == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
        bool stopping = false;
        Clock::time_point deadline = recordDeadline;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping = stopping_;
            if (stopping) deadline = std::min(deadline, drainDeadline_);
        }
        // Once stopping, the wake-up descriptor stays readable: only the shortened deadline bounds the wait.
        if (WaitFor(fd, POLLOUT, stopping ? -1 : wake_, deadline) == Readiness::TimedOut) return false;
    }
    return true;
}

bool RecordSender::Next(Record& record) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty() || dropped_ > 0; });
    // Reports drops that no later record followed. This notice skips the queue, so queuedBytes_ is
    // unchanged.
    if (queue_.empty() && dropped_ > 0) {
        record = notice_(dropped_);
        dropped_ = 0;
        return true;
    }
    if (queue_.empty()) return false;
    record = std::move(queue_.front());
    queue_.pop_front();
    queuedBytes_ -= record.size();
    return true;
}

void RecordSender::Abandon() {
    const std::lock_guard<std::mutex> lock(mutex_);
    state_.store(RemoteLogSink::State::Unconnected);
    queue_.clear();
    queuedBytes_ = 0;
    dropped_ = 0;
}

}  // namespace Log
