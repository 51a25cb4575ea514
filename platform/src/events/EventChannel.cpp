// Device events in this process and between processes: a listener thread on "devices.sock" (EventService.h)
// serves one event per connection and answers "ok" or "no", until its listening is stopped.

#include "platform/DeviceEvents.h"

#include "../runtimefiles/Kept.h"
#include "../window/sharing/Wire.h"
#include "EventLine.h"
#include "EventSocket.h"
#include "EventService.h"
#include "platform/Settings.h"
#include "platform/ThreadStart.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform::device_events {
namespace {

using window::sharing::Address;
using window::sharing::BoundPath;
using window::sharing::BeforeDeadline;
using window::sharing::Connection;
using window::sharing::ConnectWithin;
using window::sharing::Deadline;
using window::sharing::DeadlineIn;
using window::sharing::IdentifyBound;
using window::sharing::IsSameUserPeer;
using window::sharing::MillisecondsLeft;
using window::sharing::Reach;
using window::sharing::RemoveIfStillBound;
using window::sharing::StillNamesBound;
using window::sharing::ReadAll;
using window::sharing::WriteAll;

constexpr DWORD kAnswerTimeoutMilliseconds = 10000;
// Connections the kernel queues while the serving thread is not accepting (see EventService.h).
constexpr int kBacklog = 16;

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

std::filesystem::path SocketPath() { return settings::RuntimeFolderPath() / "devices.sock"; }

// The serving thread and what it is told to stop by; guarded by its mutex. The thread is joined, never
// detached: whatever it reads (the clock, the registry, the windows its events act on) need only outlive a
// listening that its owner ends.
struct Listening {
    std::mutex mutex;
    std::thread thread;
    int stop = -1;     // an eventfd the thread watches
    int rebound = -1;  // an eventfd that tells the thread its listening descriptor names a new socket
    int socket = -1;   // the listening descriptor, closed by the thread as it ends
    // The socket's path as bound: a shell started after this one may have bound the same path since.
    BoundPath bound;
};

Listening& TheListening() {
    // Never destroyed: a process that ends while it listens must not destroy a thread still joinable.
    static Listening* const listening = new Listening;
    return *listening;
}

}  // namespace

bool Apply(const Event& event) {
    return std::visit(Overloaded{
        [](const RegistryWrite& write) {
            const LONG result = std::holds_alternative<DWORD>(write.value)
                                    ? SimulateRegistryWrite(write.root, write.subKey, write.valueName,
                                                            std::get<DWORD>(write.value))
                                    : SimulateRegistryWrite(write.root, write.subKey, write.valueName,
                                                            std::u16string_view(std::get<std::u16string>(write.value)));
            return result == ERROR_SUCCESS;
        },
        [](const Backlight& backlight) {
            SwitchBacklight(backlight.on);
            return true;
        },
        [](const SoftKey& key) { return PressSoftKey(key.index) != 0; },
        [](const HomeKey&) { return PressHomeKey() != 0; },
        [](const SwipeGesture& swipe) { return Swipe(swipe.from, swipe.to) != 0; },
    }, event);
}

namespace {

// A listening socket bound at the path, and the path as bound; nullopt when it cannot be made.
struct BoundSocket {
    int socket;
    BoundPath bound;
};
std::optional<BoundSocket> BindEventSocket(const std::filesystem::path& path) {
    const auto address = Address(path);
    if (!address) return std::nullopt;
    // Non-blocking: a client that connects and goes before it is accepted must not stop the thread in accept.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return std::nullopt;
    // One shell runs per user (its single-instance lock comes first), so a socket left here is stale, or a closing
    // shell's, which then leaves the path to this one.
    ::unlink(path.c_str());
    const auto* raw = reinterpret_cast<const sockaddr*>(&*address);
    const bool bound = ::bind(socket, raw, sizeof *address) == 0;
    const std::optional<BoundPath> identity = bound ? IdentifyBound(path) : std::nullopt;
    if (!identity || ::listen(socket, kBacklog) != 0) {
        ::close(socket);
        if (identity) RemoveIfStillBound(*identity);
        return std::nullopt;
    }
    runtime_files::MarkKept(path);  // no clean-up of the runtime folder removes it while it is listened on
    return BoundSocket{socket, *identity};
}

}  // namespace

bool ListenForDeviceEvents() {
    Listening& listening = TheListening();
    std::lock_guard<std::mutex> lock(listening.mutex);
    if (listening.thread.joinable()) return true;
    if (!settings::PrivateRuntimeFolder()) return false;
    const int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int rebound = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const std::optional<BoundSocket> made =
        stop >= 0 && rebound >= 0 ? BindEventSocket(SocketPath()) : std::nullopt;
    if (!made) {
        for (const int descriptor : {stop, rebound}) {
            if (descriptor >= 0) ::close(descriptor);
        }
        return false;
    }
    const int socket = made->socket;
    listening.thread = platform::StartThread([socket, stop, rebound] {
        ServeEventClients(socket, stop, rebound);
        ::close(socket);
    });
    listening.stop = stop;
    listening.rebound = rebound;
    listening.socket = socket;
    listening.bound = made->bound;
    return true;
}

std::optional<std::string> KeepEventSocketBound() {
    Listening& listening = TheListening();
    std::lock_guard<std::mutex> lock(listening.mutex);
    if (!listening.thread.joinable()) return std::nullopt;
    const BoundPath& bound = listening.bound;
    if (StillNamesBound(bound)) return std::nullopt;
    const std::string problem = "the device-event socket " + bound.path.string() + " cannot be bound again";
    const std::optional<BoundSocket> made = BindEventSocket(bound.path);
    if (!made) return problem;
    // The thread polls the descriptor's number, which names the new socket from now; the stop below cannot close
    // it meanwhile, as it takes the same lock.
    const bool placed = ::dup3(made->socket, listening.socket, O_CLOEXEC) >= 0;
    ::close(made->socket);
    if (!placed) {
        RemoveIfStillBound(made->bound);
        return problem;
    }
    listening.bound = made->bound;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(listening.rebound, &one, sizeof one);
    return std::nullopt;
}

void StopListeningForDeviceEvents() {
    Listening& listening = TheListening();
    std::lock_guard<std::mutex> lock(listening.mutex);
    if (!listening.thread.joinable()) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(listening.stop, &one, sizeof one);
    listening.thread.join();
    for (int* descriptor : {&listening.stop, &listening.rebound}) {
        ::close(*descriptor);
        *descriptor = -1;
    }
    listening.socket = -1;
    // Senders find no socket rather than one nobody accepts on; a path another listener has taken since (a shell
    // that started while this one was closing) stays its.
    RemoveIfStillBound(listening.bound);
}

bool SendDeviceEvent(const Event& event) {
    const std::optional<std::string> line = Encode(event);
    const auto address = Address(SocketPath());
    if (!line || !address) return false;
    // One time limit for the whole exchange: the wait for a place in a full backlog, in line with every client
    // waiting there, counts against it too.
    const Deadline deadline = DeadlineIn(kAnswerTimeoutMilliseconds);
    const Connection connection = ConnectWithin(*address, MillisecondsLeft(deadline));
    if (connection.reach != Reach::Connected) return false;
    const int socket = connection.socket;
    const std::string request = *line + "\n";
    char answer[3] = {};
    const bool applied = IsSameUserPeer(socket) &&
                         WriteAll(socket, request.data(), request.size(), &BeforeDeadline, &deadline) &&
                         ReadAll(socket, answer, sizeof answer, &BeforeDeadline, &deadline) &&
                         std::string(answer, 3) == "ok\n";
    ::close(socket);
    return applied;
}

}  // namespace platform::device_events
