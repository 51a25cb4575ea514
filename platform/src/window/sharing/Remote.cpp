// The sending side: windows of other processes found by class, and WM_COPYDATA carried to them.

#include "../WindowSystem.h"
#include "Sharing.h"
#include "Wire.h"

#include "platform/Clock.h"
#include "platform/WindowSharing.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

// A connection to the listener at the path whose peer is of this user; -1 when none listens, the peer is
// someone else, or the listener's backlog stays full until the deadline.
int Connect(const std::filesystem::path& path, const Deadline& deadline) {
    const auto address = Address(path);
    if (!address) return -1;
    const Connection connection = ConnectWithin(*address, MillisecondsLeft(deadline));
    if (connection.reach != Reach::Connected) return -1;
    if (!IsSameUserPeer(connection.socket)) {
        ::close(connection.socket);
        return -1;
    }
    return connection.socket;
}

}  // namespace

HWND FindRemoteWindow(const char16_t* className, const char16_t* windowName, DWORD milliseconds) {
    // Titles do not cross processes: only a search by class alone can find a window elsewhere.
    if (className == nullptr || windowName != nullptr) return nullptr;
    const std::filesystem::path path = window_sharing::SocketPath(className);
    const int probe = Connect(path, DeadlineIn(milliseconds));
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
    const DWORD milliseconds = std::min(timeoutMilliseconds, kCopyDataTimeoutMilliseconds);
    const Deadline deadline = DeadlineIn(milliseconds);
    const int socket = Connect(path, deadline);
    if (socket < 0) return std::nullopt;
    std::uint32_t head[6] = {window_sharing::kRequestMagic, WM_COPYDATA, 0, 0, data->cbData, milliseconds};
    const std::uint64_t kind = data->dwData;
    std::memcpy(&head[2], &kind, sizeof kind);
    // The receiver writes one byte the moment its window takes the request, then the answer once handled.
    std::uint8_t taken = 0;
    bool wasTaken = WriteAll(socket, head, sizeof head, &BeforeDeadline, &deadline) &&
                    WriteAll(socket, data->lpData, data->cbData, &BeforeDeadline, &deadline) &&
                    ReadAll(socket, &taken, sizeof taken, &BeforeDeadline, &deadline);
    if (!wasTaken) {
        // The time is up. The shutdown settles whether the window took the request, whether or not the receiver
        // runs: a byte it wrote before is here to read, and its write after fails, so its window never handles
        // the request.
        ::shutdown(socket, SHUT_RDWR);
        wasTaken = ::recv(socket, &taken, sizeof taken, MSG_DONTWAIT) == static_cast<ssize_t>(sizeof taken);
    }
    if (!wasTaken) {
        ::close(socket);
        return std::nullopt;
    }
    // Taken: the answer is waited for a short grace beyond the time-out; a window still busy by then has taken
    // the message all the same, and its answer reads 0.
    const Deadline answerDeadline{std::max(deadline.ticks, CurrentClock().Counter()) +
                                  MillisecondsToTicks(window_sharing::kAnswerGraceMilliseconds)};
    std::int64_t result = 0;
    if (!ReadAll(socket, &result, sizeof result, &BeforeDeadline, &answerDeadline)) result = 0;
    ::close(socket);
    return static_cast<LRESULT>(result);
}

}  // namespace platform::window::sharing
