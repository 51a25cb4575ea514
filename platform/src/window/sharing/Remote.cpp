// The sending side: windows of other processes found by class, and WM_COPYDATA carried to them.

#include "../WindowSystem.h"
#include "Sharing.h"
#include "Wire.h"

#include "platform/Clock.h"
#include "platform/WindowSharing.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

namespace platform::window::sharing {
namespace {

struct RemoteWindows {
    std::mutex mutex;
    std::map<HWND, std::filesystem::path> paths;
};

RemoteWindows& Remotes() {
    static RemoteWindows* const remotes = new RemoteWindows;
    return *remotes;
}

struct Deadline {
    std::int64_t ticks;
};

bool BeforeDeadline(const void* context) {
    return CurrentClock().Counter() < static_cast<const Deadline*>(context)->ticks;
}

// A connection to the listener at the path whose peer is of this user; -1 when none listens or the peer is
// someone else. Waits while the listener's backlog is full, until the deadline.
int Connect(const std::filesystem::path& path, const Deadline& deadline) {
    const auto address = Address(path);
    if (!address) return -1;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return -1;
    while (::connect(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        if (errno != EAGAIN || !BeforeDeadline(&deadline)) {
            ::close(socket);
            return -1;
        }
        ::poll(nullptr, 0, 20);
    }
    if (!IsSameUserPeer(socket)) {
        ::close(socket);
        return -1;
    }
    return socket;
}

Deadline DeadlineFromNow(DWORD milliseconds = kCopyDataTimeoutMilliseconds) {
    return Deadline{CurrentClock().Counter() + MillisecondsToTicks(milliseconds)};
}

}  // namespace

HWND FindRemoteWindow(const char16_t* className, const char16_t* windowName) {
    // Titles do not cross processes: only a search by class alone can find a window elsewhere.
    if (className == nullptr || windowName != nullptr) return nullptr;
    const std::filesystem::path path = window_sharing::SocketPath(className);
    const int probe = Connect(path, DeadlineFromNow());
    if (probe < 0) return nullptr;
    ::close(probe);
    RemoteWindows& remotes = Remotes();
    std::lock_guard<std::mutex> lock(remotes.mutex);
    for (const auto& [handle, known] : remotes.paths) {
        if (known == path) return handle;
    }
    HWND handle = nullptr;
    {
        WindowSystem& system = System();
        std::lock_guard<std::mutex> systemLock(system.mutex);
        handle = NewHandle(system);
    }
    remotes.paths.emplace(handle, path);
    return handle;
}

std::optional<LRESULT> SendToRemoteWindow(HWND hwnd, UINT message, WPARAM, LPARAM lParam,
                                          DWORD timeoutMilliseconds) {
    std::filesystem::path path;
    {
        RemoteWindows& remotes = Remotes();
        std::lock_guard<std::mutex> lock(remotes.mutex);
        const auto found = remotes.paths.find(hwnd);
        if (found == remotes.paths.end()) return std::nullopt;
        path = found->second;
    }
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (message != WM_COPYDATA || data == nullptr || data->cbData > window_sharing::kLargestCopyData ||
        (data->cbData > 0 && data->lpData == nullptr)) {
        return std::nullopt;
    }
    const Deadline deadline = DeadlineFromNow(timeoutMilliseconds);
    const int socket = Connect(path, deadline);
    if (socket < 0) return std::nullopt;
    std::uint32_t head[6] = {window_sharing::kRequestMagic, WM_COPYDATA, 0, 0, data->cbData, 0};
    const std::uint64_t kind = data->dwData;
    std::memcpy(&head[2], &kind, sizeof kind);
    // The receiver decides whether the message was taken: within its own time-out of the request's arrival it
    // answers, or closes the connection having taken the request back. The sender waits for that verdict
    // beyond its own time-out, so that it never reports "not taken" for a message the window still handles;
    // only a receiver that stalls (or handles one message) for a whole further time-out outlasts the wait.
    const Deadline verdictDeadline{deadline.ticks + MillisecondsToTicks(kCopyDataTimeoutMilliseconds)};
    std::int64_t result = 0;
    const bool answered = WriteAll(socket, head, sizeof head, &BeforeDeadline, &deadline) &&
                          WriteAll(socket, data->lpData, data->cbData, &BeforeDeadline, &deadline) &&
                          ReadAll(socket, &result, sizeof result, &BeforeDeadline, &verdictDeadline);
    ::close(socket);
    return answered ? std::optional<LRESULT>(static_cast<LRESULT>(result)) : std::nullopt;
}

}  // namespace platform::window::sharing
