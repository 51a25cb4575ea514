// The serving side: one thread per process accepts connections on the published windows' sockets without
// waiting, reads the requests of all of them as their bytes come, each within a short deadline, and passes the
// complete ones on for delivery to their windows. An idle peer therefore holds nothing but its own connection.
// The same thread keeps the sockets at their paths (Binding.h).

#include "Binding.h"
#include "Delivery.h"
#include "Incoming.h"
#include "Sharing.h"
#include "Wire.h"

#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/EventCounter.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/ThreadStart.h"
#include "platform/WindowSharing.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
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
    int socket;  // replaced and closed only on the listener's thread (or once it has ended)
    BoundPath bound;
    // Withdrawn by its owner: the path is gone already (it may be another process's by now) and the socket
    // closes on the listener's next round.
    bool withdrawn = false;
    std::string told;  // what keeps its path from it, as last told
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

void Poke() { AddToEventCounter(TheListener().wake.load()); }

// Connections whose requests are still arriving at most; a further one pushes out one of them (MakeRoom).
constexpr std::size_t kMostConnections = 32;

// How often the reading thread looks at the deadlines while connections are open.
constexpr int kSliceMilliseconds = 20;

// How long a new window waits for a live listener of its class in another process to withdraw.
constexpr DWORD kTakeOverMilliseconds = 10000;

// Connections the kernel queues for a window's socket while the thread is not accepting.
constexpr int kBacklog = 16;

// What a window whose path is kept from it costs, as the debug output tells it.
constexpr const char* kUnreachable = "no other process reaches this window";
constexpr const char* kUnreachableForNow = "no other process reaches this window until the path is free";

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
            if (!it->withdrawn) RemoveIfStillBound(it->bound);
            ::close(it->socket);
            it = listener.published.erase(it);
        } else {
            ++it;
        }
    }
}

// Looks at the paths of the shared windows' sockets: one that no longer names its socket (removed with the
// runtime folder, moved away, replaced) gets a new socket there once nothing lies there but a stale one; the old
// socket's waiting connections are read first. What else lies there is left alone and told once. True when the
// runtime folder is missing, to look again soon. A path is bound again only under the lock that withdrawing takes,
// and only for a window not withdrawn: a program that has decided to end never offers its window again, not even
// for the moment between a bind and a look at the window's state.
bool KeepPaths(std::vector<Incoming>& reading) {
    Listener& listener = TheListener();
    std::vector<Published> shared;
    {
        std::lock_guard<std::mutex> lock(listener.mutex);
        for (const Published& entry : listener.published) {
            if (!entry.withdrawn) shared.push_back(entry);
        }
    }
    bool folderMissing = false;
    for (const Published& entry : shared) {
        int replaced = -1;
        {
            std::lock_guard<std::mutex> lock(listener.mutex);
            const auto same = std::find_if(listener.published.begin(), listener.published.end(),
                                           [&entry](const Published& published) {
                                               return published.hwnd == entry.hwnd &&
                                                      published.socket == entry.socket && !published.withdrawn;
                                           });
            if (same == listener.published.end()) continue;  // withdrawn or gone meanwhile: its path stays free
            std::optional<ListenOutcome> outcome;
            if (!StillNamesBound(entry.bound)) outcome = ListenAt(entry.bound.path, kBacklog);
            folderMissing = folderMissing || (outcome && outcome->folderMissing);
            TellOnce(same->told, "Window sharing", entry.bound.path, outcome ? outcome->problem : std::string(),
                     kUnreachableForNow);
            if (outcome && outcome->listening) {
                replaced = same->socket;
                same->socket = outcome->listening->socket;
                same->bound = outcome->listening->bound;
            }
        }
        if (replaced >= 0) {
            AcceptWaiting(replaced, entry.hwnd, reading);
            ::close(replaced);
        }
    }
    return folderMissing;
}

// Serves until sharing ends; the connections still being read then close unanswered.
void Run() {
    Listener& listener = TheListener();
    std::vector<Incoming> reading;
    LookSchedule looks;
    looks.Looked(false);  // each socket was bound just before it was published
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
        const int look = looks.MillisecondsLeft();
        if (::poll(watched.data(), watched.size(), reading.empty() ? look : std::min(look, kSliceMilliseconds)) < 0) {
            continue;
        }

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
            TakeEventCount(watched[0].fd);
            WithdrawGoneWindows();
        }
        if (looks.Due()) looks.Looked(KeepPaths(reading));
    }
}

// Listens at the path, waiting while a live process still listens there: a program that is ending withdraws
// its window before the next start can take its place, but a window of the class in a process that goes on
// never gives the path up. The wait probes without waiting, so a listener that never accepts holds this start
// its time and no longer. Anything else at the path is left alone at once.
ListenOutcome ListenWhenFree(const std::filesystem::path& path) {
    const std::int64_t deadline = CurrentClock().Counter() + MillisecondsToTicks(kTakeOverMilliseconds);
    for (;;) {
        ListenOutcome outcome = ListenAt(path, kBacklog);
        if (outcome.listening || !outcome.live || CurrentClock().Counter() >= deadline) return outcome;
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
    const ListenOutcome outcome = ListenWhenFree(path);
    if (!outcome.listening) {
        const std::string problem = outcome.problem.empty()
                                        ? "cannot be listened on: the runtime folder is missing or not private"
                                        : outcome.problem;
        OutputDebugString(Utf8ToUtf16(ProblemLine("Window sharing", path, problem, kUnreachable) + "\n").c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(listener.mutex);
    if (!listener.enabled.load()) {
        // Sharing was withdrawn while the path was waited for (the program decided to end): the window is not
        // offered, not even for a moment.
        RemoveIfStillBound(outcome.listening->bound);
        ::close(outcome.listening->socket);
        return;
    }
    listener.published.push_back(Published{hwnd, outcome.listening->socket, outcome.listening->bound, false, {}});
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
