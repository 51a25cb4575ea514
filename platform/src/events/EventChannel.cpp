// Device events in this process and between processes: a listener thread on "devices.sock" (EventService.h)
// serves one event per connection and answers "ok" or "no".

#include "platform/DeviceEvents.h"

#include "../window/sharing/Wire.h"
#include "EventLine.h"
#include "EventService.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <thread>

namespace platform::device_events {
namespace {

using window::sharing::Address;
using window::sharing::IsSameUserPeer;
using window::sharing::ReadAll;
using window::sharing::WriteAll;

constexpr DWORD kAnswerTimeoutMilliseconds = 10000;

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

struct Deadline {
    std::int64_t ticks;
};

bool BeforeDeadline(const void* context) {
    return CurrentClock().Counter() < static_cast<const Deadline*>(context)->ticks;
}

Deadline DeadlineFromNow() {
    return Deadline{CurrentClock().Counter() + MillisecondsToTicks(kAnswerTimeoutMilliseconds)};
}

std::filesystem::path SocketPath() { return settings::RuntimeFolderPath() / "devices.sock"; }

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

bool ListenForDeviceEvents() {
    static std::mutex mutex;
    static bool listening = false;
    std::lock_guard<std::mutex> lock(mutex);
    if (listening) return true;
    if (!settings::PrivateRuntimeFolder()) return false;
    const std::filesystem::path path = SocketPath();
    const auto address = Address(path);
    if (!address) return false;
    // Non-blocking: a client that connects and goes before it is accepted must not stop the thread in accept.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return false;
    // One shell runs per user (its single-instance lock comes first), so a socket left here is stale.
    ::unlink(path.c_str());
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::listen(socket, 16) != 0) {
        ::close(socket);
        return false;
    }
    std::thread(&ServeEventClients, socket).detach();
    listening = true;
    return true;
}

bool SendDeviceEvent(const Event& event) {
    const std::optional<std::string> line = Encode(event);
    const auto address = Address(SocketPath());
    if (!line || !address) return false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    bool applied = false;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
        IsSameUserPeer(socket)) {
        const std::string request = *line + "\n";
        const Deadline deadline = DeadlineFromNow();
        char answer[3] = {};
        applied = WriteAll(socket, request.data(), request.size(), &BeforeDeadline, &deadline) &&
                  ReadAll(socket, answer, sizeof answer, &BeforeDeadline, &deadline) &&
                  std::string(answer, 3) == "ok\n";
    }
    ::close(socket);
    return applied;
}

}  // namespace platform::device_events
