// Device events in this process and between processes: a listener thread on "devices.sock" (EventService.h)
// serves one event per connection, claims it and answers "ok" or "no" (EventLine.h), until its listening is
// stopped.

#include "platform/DeviceEvents.h"

#include "../window/sharing/Binding.h"
#include "../window/sharing/Wire.h"
#include "EventLine.h"
#include "EventService.h"
#include "platform/Clock.h"
#include "platform/EventCounter.h"
#include "platform/Settings.h"
#include "platform/ThreadStart.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform::device_events {
namespace {

using window::sharing::Address;
using window::sharing::BeforeDeadline;
using window::sharing::Connection;
using window::sharing::ConnectWithin;
using window::sharing::Deadline;
using window::sharing::DeadlineIn;
using window::sharing::IsSameUserPeer;
using window::sharing::MillisecondsLeft;
using window::sharing::Reach;
using window::sharing::WriteAll;

constexpr DWORD kAnswerTimeoutMilliseconds = 10000;
// How often a wait for the listener looks at its deadline; the deadline itself is on the clock in force.
constexpr int kWaitSliceMilliseconds = 20;

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

std::filesystem::path SocketPath() { return settings::RuntimeFolderPath() / "devices.sock"; }

// The serving thread and what it is told to stop by; guarded by its mutex. The thread is joined, never
// detached: whatever it reads (the clock, the registry, the windows its events act on) need only outlive a
// listening that its owner ends. The thread owns its socket and keeps it at its path.
struct Listening {
    std::mutex mutex;
    std::thread thread;
    int stop = -1;  // an eventfd the thread watches
};

Listening& TheListening() {
    // Never destroyed: a process that ends while it listens must not destroy a thread still joinable.
    static Listening* const listening = new Listening;
    return *listening;
}

// "ok\n" or "no\n".
constexpr std::size_t kAnswerLength = 3;

// How a wait for more of the listener's bytes ended.
enum class Arrival {
    More,    // some arrived
    Ended,   // the listener's end closed (it ended or crashed) or the connection failed
    TimeUp,  // the deadline passed
};

// Waits for the listener's next bytes until the deadline and adds them to what was received.
Arrival ReadMore(int socket, std::string& received, const Deadline& deadline) {
    for (;;) {
        char buffer[64];
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
            return Arrival::More;
        }
        if (count == 0 || (errno != EAGAIN && errno != EINTR)) return Arrival::Ended;
        if (!BeforeDeadline(&deadline)) return Arrival::TimeUp;
        pollfd ready{socket, POLLIN, 0};
        ::poll(&ready, 1, kWaitSliceMilliseconds);
    }
}

// Adds what the listener wrote before the connection was shut down.
void ReadWaiting(int socket, std::string& received) {
    char buffer[64];
    for (ssize_t count; (count = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
        received.append(buffer, static_cast<std::size_t>(count));
    }
}

// What came of the answer after the claim.
std::string Answered(const std::string& received, const Head& head) {
    return received.substr(head.length, kAnswerLength);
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
            // Answered written only once on disk: no end of the process, however abrupt, loses it afterwards.
            return result == ERROR_SUCCESS && RegFlushKey(write.root) == ERROR_SUCCESS;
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

bool ListenForDeviceEvents() {
    Listening& listening = TheListening();
    std::lock_guard<std::mutex> lock(listening.mutex);
    if (listening.thread.joinable()) return true;
    if (!settings::PrivateRuntimeFolder()) return false;
    const int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop < 0) return false;
    // Bound here, so a sender may reach it once this returns; when something else lies at the path, the thread
    // tells it and binds as soon as the path is free.
    const std::filesystem::path path = SocketPath();
    std::optional<window::sharing::ListeningSocket> bound = window::sharing::ListenAt(path, kBacklog).listening;
    listening.thread = platform::StartThread([path, bound = std::move(bound), stop]() mutable {
        ServeEventClients(path, std::move(bound), stop);
    });
    listening.stop = stop;
    return true;
}

void StopListeningForDeviceEvents() {
    Listening& listening = TheListening();
    std::lock_guard<std::mutex> lock(listening.mutex);
    if (!listening.thread.joinable()) return;
    AddToEventCounter(listening.stop);
    listening.thread.join();
    ::close(listening.stop);
    listening.stop = -1;
}

Sent SendDeviceEvent(const Event& event) {
    const std::optional<std::string> request = Request(event);
    const auto address = Address(SocketPath());
    if (!request || !address) return Sent{Delivery::NotCarriedOut};
    // One time limit for the whole exchange: the wait for a place in a full backlog, in line with every client
    // waiting there, counts against it too.
    const Deadline deadline = DeadlineIn(kAnswerTimeoutMilliseconds);
    const Connection connection = ConnectWithin(*address, MillisecondsLeft(deadline));
    if (connection.reach != Reach::Connected) return Sent{Delivery::NotCarriedOut};
    const int socket = connection.socket;
    if (!IsSameUserPeer(socket)) {
        ::close(socket);
        return Sent{Delivery::NotCarriedOut};
    }
    std::string received;
    Head head;
    if (WriteAll(socket, request->data(), request->size(), &BeforeDeadline, &deadline)) {
        while ((head = ReadHead(received)).kind == Head::Kind::Incomplete &&
               ReadMore(socket, received, deadline) == Arrival::More) {
        }
    }
    if (head.kind == Head::Kind::Incomplete) {
        // The time is up, or the listener's end closed. The shutdown settles whether the listener took the event,
        // whether or not it runs: a claim it wrote before is here to read (taken, so it is being carried out: its
        // answer can no longer follow), and its write after fails, so it never carries the event out.
        ::shutdown(socket, SHUT_RDWR);
        ReadWaiting(socket, received);
        ::close(socket);
        head = ReadHead(received);
        if (head.kind == Head::Kind::OtherVersion) return Sent{Delivery::OtherVersion, head.version};
        if (head.kind != Head::Kind::Taken) return Sent{Delivery::NotCarriedOut};
        return Sent{Answered(received, head) == "no\n" ? Delivery::NotCarriedOut : Delivery::CarriedOut};
    }
    if (head.kind == Head::Kind::OtherVersion) {
        ::close(socket);
        return Sent{Delivery::OtherVersion, head.version};
    }
    // Taken: the answer follows at once, unless the listener is held between the two (stopped); a short grace
    // beyond the time limit, after which the event counts as carried out. A connection that ends before the
    // answer is no such hold: the listener ended, or crashed, perhaps while it carried the event out.
    const Deadline answerDeadline{std::max(deadline.ticks, CurrentClock().Counter()) +
                                  MillisecondsToTicks(kAnswerGraceMilliseconds)};
    Arrival arrival = Arrival::More;
    while (Answered(received, head).size() < kAnswerLength &&
           (arrival = ReadMore(socket, received, answerDeadline)) == Arrival::More) {
    }
    ::close(socket);
    const std::string answer = Answered(received, head);
    if (answer.size() == kAnswerLength) return Sent{answer == "ok\n" ? Delivery::CarriedOut : Delivery::NotCarriedOut};
    return Sent{arrival == Arrival::Ended ? Delivery::Interrupted : Delivery::CarriedOut};
}

}  // namespace platform::device_events
