// Device events in this process and between processes: a listener thread on "devices.sock" (EventService.h)
// serves one event per connection, claims it and answers "ok" or "no", until its listening is stopped.

#include "platform/DeviceEvents.h"

#include "../window/sharing/Binding.h"
#include "../window/sharing/Wire.h"
#include "EventLine.h"
#include "EventService.h"
#include "platform/Clock.h"
#include "platform/EventCounter.h"
#include "platform/Settings.h"
#include "platform/ThreadStart.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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
using window::sharing::ReadAll;
using window::sharing::WriteAll;

constexpr DWORD kAnswerTimeoutMilliseconds = 10000;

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
    if (!IsSameUserPeer(socket)) {
        ::close(socket);
        return false;
    }
    const std::string request = *line + "\n";
    char mark = 0;
    const bool taken = WriteAll(socket, request.data(), request.size(), &BeforeDeadline, &deadline) &&
                       ReadAll(socket, &mark, 1, &BeforeDeadline, &deadline) && mark == kTakenMark;
    if (!taken) {
        // The time is up. The shutdown settles whether the listener took the event, whether or not it runs: a
        // mark it wrote before is here to read (taken, so carried out: no answer can follow the shutdown), and
        // its write after fails, so it never carries the event out.
        ::shutdown(socket, SHUT_RDWR);
        const bool takenLate = ::recv(socket, &mark, 1, MSG_DONTWAIT) == 1 && mark == kTakenMark;
        ::close(socket);
        return takenLate;
    }
    // Taken: the answer follows at once, unless the listener is held between the two (stopped); a short grace
    // beyond the time limit, after which the event counts as carried out.
    const Deadline answerDeadline{std::max(deadline.ticks, CurrentClock().Counter()) +
                                  MillisecondsToTicks(kAnswerGraceMilliseconds)};
    char answer[3] = {};
    const bool answered = ReadAll(socket, answer, sizeof answer, &BeforeDeadline, &answerDeadline);
    ::close(socket);
    return !answered || std::string(answer, 3) == "ok\n";
}

}  // namespace platform::device_events
