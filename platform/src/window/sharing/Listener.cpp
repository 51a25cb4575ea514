// The serving side: one thread per process accepts connections on the published windows' sockets without
// waiting, reads the requests of all of them as their bytes come, each within a short deadline, and passes the
// complete ones on for delivery to their windows. An idle peer therefore holds nothing but its own connection.

#include "Delivery.h"
#include "Incoming.h"
#include "Sharing.h"
#include "Wire.h"

#include "../../runtimefiles/Kept.h"

#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/ThreadStart.h"
#include "platform/WindowSharing.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform::window::sharing {
namespace {

struct Published {
    HWND hwnd;
    int socket;
    BoundPath bound;
    // Withdrawn by its owner: the path is gone already (it may be another process's by now) and the socket
    // closes on the listener's next round.
    bool withdrawn = false;
};

struct Listener {
    std::atomic<bool> enabled{false};
    std::atomic<int> wake{-1};
    std::atomic<bool> stopping{false};
    std::mutex mutex;  // guards the fields below; never held while calling into the window system
    std::vector<Published> published;
    std::thread thread;  // runs from the first window published until sharing ends
};

Listener& TheListener() {
    static Listener* const listener = new Listener;  // kept to the very end: windows may go after sharing ends
    return *listener;
}

void Poke() {
    const int wake = TheListener().wake.load();
    if (wake >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wake, &one, sizeof one);
    }
}

// Connections whose requests are still arriving at most; a further one pushes out one of them (MakeRoom).
constexpr std::size_t kMostConnections = 32;

// How often the reading thread looks at the deadlines while connections are open.
constexpr int kSliceMilliseconds = 20;

// How long a new window waits for a live listener of its class in another process to withdraw.
constexpr DWORD kTakeOverMilliseconds = 10000;

// Makes room for one more connection when the most are open: the oldest that has sent nothing goes, and only
// when every one has begun its request, the oldest. A sender writes its request as soon as it is connected,
// so a connection that stays silent is the likeliest to stay so; a flood of silent peers then pushes out its
// own members, never a sender that has begun. A connection silent when it was accepted is read once more
// before it is judged: its sender may have written in the meantime (a request it completes goes for delivery,
// which makes the room as well).
void MakeRoom(std::vector<Incoming>& reading) {
    if (reading.size() < kMostConnections) return;
    for (auto it = reading.begin(); it != reading.end(); ++it) {
        if (!it->Idle()) continue;
        const Incoming::Progress progress = it->ReadAvailable();
        if (progress == Incoming::Progress::Complete) Deliver(std::move(*it));
        if (progress != Incoming::Progress::More || it->Idle()) {
            reading.erase(it);
            return;
        }
    }
    reading.erase(reading.begin());
}

// Accepts every connection waiting on a listening socket and reads what each holds already (a sender's request
// is usually whole by now: it goes for delivery at once). Peers of another user are closed unanswered.
void AcceptWaiting(int listening, HWND hwnd, std::vector<Incoming>& reading) {
    for (;;) {
        const int client = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (!IsSameUserPeer(client)) {
            ::close(client);
            continue;
        }
        Incoming incoming(client, hwnd, CurrentClock().Counter() + MillisecondsToTicks(kRequestReadMilliseconds));
        const Incoming::Progress progress = incoming.ReadAvailable();
        if (progress == Incoming::Progress::Complete) {
            Deliver(std::move(incoming));
            continue;
        }
        if (progress == Incoming::Progress::Drop) continue;
        MakeRoom(reading);
        reading.push_back(std::move(incoming));
    }
}

// Closes and removes the sockets of windows that no longer exist or were withdrawn. A withdrawn window's path
// was removed when it was withdrawn: whatever lies there now is not this process's.
void WithdrawGoneWindows() {
    std::vector<HWND> gone;
    {
        Listener& listener = TheListener();
        std::lock_guard<std::mutex> lock(listener.mutex);
        for (const Published& entry : listener.published) gone.push_back(entry.hwnd);
    }
    gone.erase(std::remove_if(gone.begin(), gone.end(), [](HWND hwnd) { return IsWindow(hwnd) != 0; }), gone.end());
    Listener& listener = TheListener();
    std::lock_guard<std::mutex> lock(listener.mutex);
    for (auto it = listener.published.begin(); it != listener.published.end();) {
        if (it->withdrawn || std::find(gone.begin(), gone.end(), it->hwnd) != gone.end()) {
            ::close(it->socket);
            if (!it->withdrawn) RemoveIfStillBound(it->bound);
            it = listener.published.erase(it);
        } else {
            ++it;
        }
    }
}

// Serves until sharing ends; the connections still being read then close unanswered.
void Run() {
    Listener& listener = TheListener();
    std::vector<Incoming> reading;
    while (!listener.stopping.load()) {
        std::vector<pollfd> watched{pollfd{listener.wake.load(), POLLIN, 0}};
        std::vector<HWND> owners{nullptr};
        {
            std::lock_guard<std::mutex> lock(listener.mutex);
            for (const Published& entry : listener.published) {
                watched.push_back(pollfd{entry.socket, POLLIN, 0});
                owners.push_back(entry.hwnd);
            }
        }
        const std::size_t firstReading = watched.size();
        for (const Incoming& incoming : reading) watched.push_back(pollfd{incoming.Socket(), POLLIN, 0});
        if (::poll(watched.data(), watched.size(), reading.empty() ? -1 : kSliceMilliseconds) < 0) continue;

        // Requests first, by their places in this round; then new connections join at the end.
        std::vector<Incoming> still;
        const std::int64_t now = CurrentClock().Counter();
        for (std::size_t i = 0; i < reading.size(); ++i) {
            Incoming& incoming = reading[i];
            if (watched[firstReading + i].revents != 0) {
                const Incoming::Progress progress = incoming.ReadAvailable();
                if (progress == Incoming::Progress::Complete) {
                    Deliver(std::move(incoming));
                    continue;
                }
                if (progress == Incoming::Progress::Drop) continue;
            }
            if (!incoming.Expired(now)) still.push_back(std::move(incoming));
        }
        reading.swap(still);
        for (std::size_t i = 1; i < firstReading; ++i) {
            if ((watched[i].revents & POLLIN) != 0) AcceptWaiting(watched[i].fd, owners[i], reading);
        }
        if ((watched[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t ignored = ::read(watched[0].fd, &count, sizeof count);
            WithdrawGoneWindows();
        }
    }
}

// A listening socket at the path, replacing a stale one left by a process that died; nullopt when a live
// process listens there already (held is set then: it answered the probe, or its backlog is full) or the
// socket cannot be made. The probe never waits: a listener that does not accept must not hold this start.
struct Listening {
    int socket;
    BoundPath bound;
};
std::optional<Listening> Listen(const std::filesystem::path& path, bool& held) {
    held = false;
    const auto address = Address(path);
    if (!address) return std::nullopt;
    // Non-blocking: a peer that connects and goes before it is accepted must not stop the thread in accept.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return std::nullopt;
    const auto* raw = reinterpret_cast<const sockaddr*>(&*address);
    if (::bind(socket, raw, sizeof *address) != 0) {
        bool stale = false;
        if (errno == EADDRINUSE) {
            const Connection probe = ConnectWithin(*address, 0);
            if (probe.socket >= 0) ::close(probe.socket);
            stale = probe.reach == Reach::Refused;
            held = !stale;
        }
        if (!stale || ::unlink(path.c_str()) != 0 || ::bind(socket, raw, sizeof *address) != 0) {
            ::close(socket);
            return std::nullopt;
        }
    }
    const std::optional<BoundPath> bound = IdentifyBound(path);
    if (!bound || ::listen(socket, 16) != 0) {
        ::close(socket);
        if (bound) RemoveIfStillBound(*bound);
        return std::nullopt;
    }
    runtime_files::MarkKept(path);  // no clean-up of the runtime folder removes it while it is listened on
    return Listening{socket, *bound};
}

// Listens at the path, waiting while a live process still listens there: a program that is ending withdraws
// its window before the next start can take its place, but a window of the class in a process that goes on
// never gives the path up. nullopt when the path is still held after the wait, or the socket cannot be made.
std::optional<Listening> ListenWhenFree(const std::filesystem::path& path) {
    const std::int64_t deadline = CurrentClock().Counter() + MillisecondsToTicks(kTakeOverMilliseconds);
    for (;;) {
        bool held = false;
        std::optional<Listening> listening = Listen(path, held);
        if (listening || !held || CurrentClock().Counter() >= deadline) return listening;
        ::poll(nullptr, 0, 20);
    }
}

void Publish(HWND hwnd, const char16_t* className) {
    const std::filesystem::path path = window_sharing::SocketPath(className);
    Listener& listener = TheListener();
    {
        std::lock_guard<std::mutex> lock(listener.mutex);
        for (const Published& entry : listener.published) {
            if (entry.bound.path == path && !entry.withdrawn) return;  // the first window of a class answers for it
        }
    }
    // Waited for without the lock, which the listener's thread takes every round.
    const std::optional<Listening> listening = ListenWhenFree(path);
    if (!listening) {
        const std::string line = "Window sharing: " + path.string() +
                                 " could not be listened on; no other process reaches this window\n";
        OutputDebugString(Utf8ToUtf16(line).c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(listener.mutex);
    listener.published.push_back(Published{hwnd, listening->socket, listening->bound});
    if (!listener.thread.joinable()) {
        listener.wake.store(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        listener.thread = platform::StartThread(&Run);
    }
    Poke();
}

BOOL PublishExisting(HWND hwnd, LPARAM) {
    char16_t className[256];
    if (GetClassName(hwnd, className, 256) > 0) Publish(hwnd, className);
    return 1;
}

}  // namespace

void WindowCreated(HWND hwnd, const char16_t* className) {
    if (TheListener().enabled.load()) Publish(hwnd, className);
}

void WindowsRemoved() { Poke(); }

std::vector<std::string> KeepSocketsBound() {
    Listener& listener = TheListener();
    std::vector<Published> shared;
    {
        std::lock_guard<std::mutex> lock(listener.mutex);
        for (const Published& entry : listener.published) {
            if (!entry.withdrawn) shared.push_back(entry);
        }
    }
    std::vector<std::string> problems;
    for (const Published& entry : shared) {
        if (StillNamesBound(entry.bound)) continue;
        bool held = false;
        const std::optional<Listening> listening = Listen(entry.bound.path, held);
        if (!listening) {
            problems.push_back("the window socket " + entry.bound.path.string() + " cannot be bound again" +
                               (held ? ": another process listens there" : ""));
            continue;
        }
        std::lock_guard<std::mutex> lock(listener.mutex);
        const auto same = std::find_if(listener.published.begin(), listener.published.end(),
                                       [&entry](const Published& published) {
                                           return published.hwnd == entry.hwnd && published.socket == entry.socket &&
                                                  !published.withdrawn;
                                       });
        if (same == listener.published.end()) {
            // Withdrawn or gone meanwhile: the new path must not outlive it.
            ::close(listening->socket);
            RemoveIfStillBound(listening->bound);
            continue;
        }
        // The new socket takes the old one's descriptor number: the listener's thread, which polls that number
        // and closes it when the window goes, serves it from its next round on.
        const bool placed = ::dup3(listening->socket, same->socket, O_CLOEXEC) >= 0;
        ::close(listening->socket);
        if (!placed) {
            RemoveIfStillBound(listening->bound);
            problems.push_back("the window socket " + entry.bound.path.string() + " cannot be bound again");
            continue;
        }
        same->bound = listening->bound;
        Poke();
    }
    return problems;
}

bool StillShared(HWND hwnd) {
    Listener& listener = TheListener();
    std::lock_guard<std::mutex> lock(listener.mutex);
    return std::any_of(listener.published.begin(), listener.published.end(),
                       [hwnd](const Published& entry) { return entry.hwnd == hwnd && !entry.withdrawn; });
}

}  // namespace platform::window::sharing

namespace platform {

bool ShareWindowsWithOtherProcesses() {
    if (!settings::PrivateRuntimeFolder()) return false;
    window::sharing::TheListener().enabled.store(true);
    EnumWindows(&window::sharing::PublishExisting, 0);
    return true;
}

bool IsWindowShared(HWND hwnd) { return window::sharing::StillShared(hwnd); }

void WithdrawSharedWindows() {
    window::sharing::Listener& listener = window::sharing::TheListener();
    listener.enabled.store(false);
    {
        std::lock_guard<std::mutex> lock(listener.mutex);
        for (window::sharing::Published& entry : listener.published) {
            if (entry.withdrawn) continue;
            // The path goes now, while the caller still holds whatever makes it the one program of its kind;
            // the socket itself closes on the listener's thread, which polls it.
            RemoveIfStillBound(entry.bound);
            entry.withdrawn = true;
        }
    }
    window::sharing::Poke();
}

void EndWindowSharing() {
    WithdrawSharedWindows();
    window::sharing::Listener& listener = window::sharing::TheListener();
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(listener.mutex);
        thread.swap(listener.thread);
    }
    if (thread.joinable()) {
        listener.stopping.store(true);
        window::sharing::Poke();
        thread.join();
        listener.stopping.store(false);
    }
    {
        // Every entry is withdrawn by now: its path is gone, only its socket is left to close.
        std::lock_guard<std::mutex> lock(listener.mutex);
        for (const window::sharing::Published& entry : listener.published) ::close(entry.socket);
        listener.published.clear();
    }
    const int wake = listener.wake.exchange(-1);
    if (wake >= 0) ::close(wake);
    // The listener fed the deliveries: with it gone, no request joins their queue any more.
    window::sharing::EndDeliveries();
}

namespace window_sharing {

std::filesystem::path SocketPath(const char16_t* className) {
    std::string name = "window-";
    for (const char16_t unit : std::u16string_view(className != nullptr ? className : u"")) {
        const char16_t upper = ToUpper(unit);
        if ((upper >= u'A' && upper <= u'Z') || (upper >= u'0' && upper <= u'9') || upper == u'_' || upper == u'-') {
            name.push_back(static_cast<char>(upper));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "%%%04X", static_cast<unsigned>(upper));
            name += escaped;
        }
    }
    return settings::RuntimeFolderPath() / (name + ".sock");
}

}  // namespace window_sharing
}  // namespace platform
