#include "EventService.h"

#include "../window/sharing/Wire.h"
#include "EventLine.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::device_events {
namespace {

using window::sharing::IsSameUserPeer;
using window::sharing::ListeningSocket;
using window::sharing::ListenOutcome;

constexpr std::size_t kLongestLine = 1 << 16;
// How long a client may take over its line; the companion writes it as soon as it is connected.
constexpr DWORD kLineMilliseconds = 10000;
// Clients whose lines are still arriving at most; a further one pushes out the one open longest (MakeRoom).
constexpr std::size_t kMostClients = 16;
// How long a newly connected client is safe from being pushed out: a sender writes its line right after its
// connect, and a busy machine may hold it between the two; longer than that, a silent or half-written client
// only holds a place.
constexpr DWORD kGraceMilliseconds = 1000;
// The most of a refused request's first field that the debug output shows.
constexpr std::size_t kShownOfARefusedLine = 24;
// The least time between two push-outs: the places of a full listener come free one at a time, spread over a
// grace. Each place that comes free wakes one connect waiting in the kernel's queue (the one waiting longest),
// which takes it before anyone else connects. Clients admitted together pass their grace together, so freed as
// they come due, all the places of such a cohort came free at once, every waiting connect woke, and whichever
// ran first took them: a flooding program connecting in a loop refilled the backlog before a woken sender ran,
// and the sender waited another grace for the next cohort, on a busy machine ten times over, past its 10 s.
constexpr DWORD kPushOutSpacingMilliseconds = kGraceMilliseconds / kMostClients;
// How often the serving thread looks at the deadlines while clients are open.
constexpr int kSliceMilliseconds = 20;

// Says on the debug output that a request was refused for its version: its sender is of another build.
void TellOtherVersion(const std::string& line) {
    const std::string first = line.substr(0, std::min(line.find('\t'), kShownOfARefusedLine));
    OutputDebugString(Utf8ToUtf16("Device events: a request of another version of the exchange (\"" + first +
                                  "\", where this program speaks v" + std::to_string(kExchangeVersion) +
                                  ") is refused, and nothing is carried out; its sender is of another build\n")
                          .c_str());
}

// A connected client and what it has sent of its line so far.
class Client {
public:
    Client(int socket, std::int64_t connected) : socket_(socket), connected_(connected) {}
    Client(Client&& other) noexcept
        : socket_(std::exchange(other.socket_, -1)), connected_(other.connected_), line_(std::move(other.line_)) {}
    Client& operator=(Client&& other) noexcept {
        std::swap(socket_, other.socket_);
        connected_ = other.connected_;
        line_ = std::move(other.line_);
        return *this;
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() {
        if (socket_ >= 0) ::close(socket_);
    }

    int Socket() const { return socket_; }
    // Its time for the whole line has run out.
    bool Expired(std::int64_t now) const { return now - connected_ >= MillisecondsToTicks(kLineMilliseconds); }
    // It has had its grace: pushing it out no longer risks a sender that is about to write.
    bool PastGrace(std::int64_t now) const { return now - connected_ >= MillisecondsToTicks(kGraceMilliseconds); }

    // Reads what the socket holds without waiting: the line once its line feed came, an empty optional with
    // `gone` false while more may come, or with `gone` true when the client ended, failed or sent too much.
    std::optional<std::string> ReadAvailable(bool& gone) {
        gone = false;
        char buffer[512];
        for (;;) {
            const ssize_t count = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
            if (count <= 0) break;
            line_.append(buffer, static_cast<std::size_t>(count));
            const std::size_t end = line_.find('\n');
            if (end != std::string::npos) return line_.substr(0, end);
            if (line_.size() > kLongestLine) break;
        }
        gone = true;
        return std::nullopt;
    }

    // Claims the line's event, then carries it out and answers "ok" or "no" (EventLine.h); a request of another
    // version of the exchange, or of none, is refused unclaimed and told. A sender that gave up has shut its end
    // down, so the claim fails and the event is dropped undone: a sender told "not taken" is told the truth,
    // however long this thread was held (a stopped process). The claim and the answer go to a socket that has had
    // nothing else written to it, so they fit its buffer and no write waits.
    void Answer(const std::string& line) {
        const std::optional<std::string> eventLine = EventLineOf(line);
        if (!eventLine) {
            const std::string refusal = Refusal();
            [[maybe_unused]] const ssize_t ignored =
                ::send(socket_, refusal.data(), refusal.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            TellOtherVersion(line);
            return;
        }
        const std::string claim = Claim();
        if (::send(socket_, claim.data(), claim.size(), MSG_DONTWAIT | MSG_NOSIGNAL) !=
            static_cast<ssize_t>(claim.size())) {
            return;
        }
        const std::optional<Event> event = Decode(*eventLine);
        const char* answer = event && Apply(*event) ? "ok\n" : "no\n";
        [[maybe_unused]] const ssize_t ignored = ::send(socket_, answer, 3, MSG_DONTWAIT | MSG_NOSIGNAL);
    }

private:
    int socket_;
    std::int64_t connected_;  // clock ticks at its accept
    std::string line_;
};

// Reads the client's waiting bytes; true when the client is done with (answered or gone).
bool Progress(Client& client) {
    bool gone = false;
    const std::optional<std::string> line = client.ReadAvailable(gone);
    if (line) client.Answer(*line);
    return line || gone;
}

// The clients whose lines are still arriving, in the order they came, and when one was last pushed out.
struct OpenClients {
    std::vector<Client> clients;
    std::optional<std::int64_t> pushedOut;  // clock ticks at the last push-out; none yet
};

// Whether one more client may be accepted now: there is a free place, or the client open longest (the first)
// is past its grace and the last push-out is at least the spacing ago.
bool HasRoom(const OpenClients& open, std::int64_t now) {
    if (open.clients.size() < kMostClients) return true;
    return open.clients.front().PastGrace(now) &&
           (!open.pushedOut || now - *open.pushedOut >= MillisecondsToTicks(kPushOutSpacingMilliseconds));
}

// Makes room for one more client when the most are open (HasRoom must hold): the one open longest goes. It is
// read once more before it goes, as it may have written in the meantime; a line it completes is answered.
void MakeRoom(OpenClients& open, std::int64_t now) {
    if (open.clients.size() < kMostClients) return;
    Progress(open.clients.front());
    open.clients.erase(open.clients.begin());
    open.pushedOut = now;
}

// Accepts waiting connections while there is room and reads what each holds already (usually its whole line,
// answered at once). Clients of another user are closed unanswered. Without room the rest stay queued.
void AcceptWaiting(int listening, OpenClients& open) {
    for (;;) {
        const std::int64_t now = CurrentClock().Counter();
        if (!HasRoom(open, now)) return;
        const int socket = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0) {
            if (errno == EINTR) continue;
            return;
        }
        Client client(socket, now);
        if (!IsSameUserPeer(socket) || Progress(client)) continue;
        MakeRoom(open, now);
        open.clients.push_back(std::move(client));
    }
}

// The listening socket, kept at its path by the serving thread (the only one that uses it).
class KeptSocket {
public:
    KeptSocket(std::filesystem::path path, std::optional<ListeningSocket> listening)
        : path_(std::move(path)), listening_(std::move(listening)) {
        if (listening_) looks_.Looked(false);
    }
    ~KeptSocket() {
        if (!listening_) return;
        // Senders find no socket rather than one nobody accepts on; a path another listener has taken since
        // (a program that started while this one was ending) stays its.
        window::sharing::RemoveIfStillBound(listening_->bound);
        ::close(listening_->socket);
    }
    KeptSocket(const KeptSocket&) = delete;
    KeptSocket& operator=(const KeptSocket&) = delete;

    // The descriptor to serve; -1 while none could be bound.
    int Socket() const { return listening_ ? listening_->socket : -1; }
    int MillisecondsToLook() const { return looks_.MillisecondsLeft(); }

    // When a look is due and the path no longer names the socket: a new socket in its place once the path is
    // free. Answers the descriptor it replaced (the caller accepts what waits on it and closes it), else -1.
    int KeepWhenDue() {
        if (!looks_.Due()) return -1;
        if (listening_ && window::sharing::StillNamesBound(listening_->bound)) {
            looks_.Looked(false);
            told_.clear();
            return -1;
        }
        ListenOutcome outcome = window::sharing::ListenAt(path_, kBacklog);
        looks_.Looked(outcome.folderMissing);
        window::sharing::TellOnce(told_, "Device events", path_, outcome.problem,
                                  "no device event of another program reaches this one until the path is free");
        if (!outcome.listening) return -1;
        const int replaced = Socket();
        listening_ = outcome.listening;
        return replaced;
    }

private:
    const std::filesystem::path path_;
    std::optional<ListeningSocket> listening_;
    window::sharing::LookSchedule looks_;
    std::string told_;  // the problem last told, so that it is told once
};

}  // namespace

void ServeEventClients(const std::filesystem::path& path, std::optional<ListeningSocket> listening, int stop) {
    constexpr std::size_t kFirstClient = 2;
    KeptSocket kept(path, std::move(listening));
    OpenClients open;  // closed unanswered when the serving ends, before the socket goes
    for (;;) {
        // The listening socket is left out while there is no room, or it would wake the thread at once.
        const bool room = HasRoom(open, CurrentClock().Counter());
        std::vector<pollfd> watched{pollfd{stop, POLLIN, 0}, pollfd{room ? kept.Socket() : -1, POLLIN, 0}};
        for (const Client& client : open.clients) watched.push_back(pollfd{client.Socket(), POLLIN, 0});
        const int look = kept.MillisecondsToLook();
        if (::poll(watched.data(), watched.size(),
                   open.clients.empty() ? look : std::min(look, kSliceMilliseconds)) < 0) {
            continue;
        }
        if (watched[0].revents != 0) return;

        std::vector<Client> still;
        const std::int64_t now = CurrentClock().Counter();
        for (std::size_t i = 0; i < open.clients.size(); ++i) {
            Client& client = open.clients[i];
            if (watched[i + kFirstClient].revents != 0 && Progress(client)) continue;
            if (!client.Expired(now)) still.push_back(std::move(client));
        }
        open.clients.swap(still);
        if ((watched[1].revents & POLLIN) != 0) AcceptWaiting(kept.Socket(), open);
        if (const int replaced = kept.KeepWhenDue(); replaced >= 0) {
            // Clients that connected before its path went are served too.
            AcceptWaiting(replaced, open);
            ::close(replaced);
        }
    }
}

}  // namespace platform::device_events
