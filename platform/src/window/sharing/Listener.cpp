// The serving side: one thread per process accepts connections on the published windows' sockets and hands
// each request to its window as a sent message.

#include "Sharing.h"
#include "Wire.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/Text.h"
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
#include <thread>
#include <vector>

namespace platform::window::sharing {
namespace {

struct Published {
    HWND hwnd;
    int socket;
    std::filesystem::path path;
};

struct Listener {
    std::atomic<bool> enabled{false};
    std::atomic<int> wake{-1};
    std::mutex mutex;  // guards the fields below; never held while calling into the window system
    std::vector<Published> published;
    bool started = false;
};

Listener& TheListener() {
    static Listener* const listener = new Listener;  // its thread runs until the process ends
    return *listener;
}

void Poke() {
    const int wake = TheListener().wake.load();
    if (wake >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wake, &one, sizeof one);
    }
}

struct Deadline {
    std::int64_t ticks;
};

bool BeforeDeadline(const void* context) {
    return CurrentClock().Counter() < static_cast<const Deadline*>(context)->ticks;
}

// Reads one request from a connected client, hands it to the window and answers with the result. A peer of
// another user, or a malformed request, is dropped unanswered.
void Serve(int client, HWND hwnd) {
    if (!IsSameUserPeer(client)) return;
    const Deadline deadline{CurrentClock().Counter() + MillisecondsToTicks(kCopyDataTimeoutMilliseconds)};
    std::uint32_t head[6];
    if (!ReadAll(client, head, sizeof head, &BeforeDeadline, &deadline)) return;
    std::uint64_t kind = 0;
    std::memcpy(&kind, &head[2], sizeof kind);
    const std::uint32_t byteCount = head[4];
    if (head[0] != window_sharing::kRequestMagic || head[1] != WM_COPYDATA ||
        byteCount > window_sharing::kLargestCopyData) {
        return;
    }
    std::vector<std::uint8_t> bytes(byteCount);
    if (!ReadAll(client, bytes.data(), bytes.size(), &BeforeDeadline, &deadline)) return;
    const COPYDATASTRUCT data{static_cast<UINT_PTR>(kind), byteCount, bytes.empty() ? nullptr : bytes.data()};
    const std::int64_t result = SendMessage(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    const Deadline replyDeadline{CurrentClock().Counter() + MillisecondsToTicks(kCopyDataTimeoutMilliseconds)};
    WriteAll(client, &result, sizeof result, &BeforeDeadline, &replyDeadline);
}

// Closes and removes the sockets of windows that no longer exist.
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
        if (std::find(gone.begin(), gone.end(), it->hwnd) != gone.end()) {
            ::close(it->socket);
            ::unlink(it->path.c_str());
            it = listener.published.erase(it);
        } else {
            ++it;
        }
    }
}

void Run() {
    Listener& listener = TheListener();
    for (;;) {
        std::vector<pollfd> watched{pollfd{listener.wake.load(), POLLIN, 0}};
        std::vector<HWND> owners{nullptr};
        {
            std::lock_guard<std::mutex> lock(listener.mutex);
            for (const Published& entry : listener.published) {
                watched.push_back(pollfd{entry.socket, POLLIN, 0});
                owners.push_back(entry.hwnd);
            }
        }
        if (::poll(watched.data(), watched.size(), -1) < 0) continue;
        if ((watched[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t ignored = ::read(watched[0].fd, &count, sizeof count);
            WithdrawGoneWindows();
            continue;  // the set of sockets may have changed
        }
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if ((watched[i].revents & POLLIN) == 0) continue;
            const int client = ::accept4(watched[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            Serve(client, owners[i]);
            ::close(client);
        }
    }
}

// A listening socket at the path, replacing a stale one left by a process that died; -1 when a live process
// listens there already or the socket cannot be made.
int Listen(const std::filesystem::path& path) {
    const auto address = Address(path);
    if (!address) return -1;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    const auto* raw = reinterpret_cast<const sockaddr*>(&*address);
    if (::bind(socket, raw, sizeof *address) != 0) {
        const int probe = errno == EADDRINUSE ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
        const bool stale = probe >= 0 && ::connect(probe, raw, sizeof *address) != 0 && errno == ECONNREFUSED;
        if (probe >= 0) ::close(probe);
        if (!stale || ::unlink(path.c_str()) != 0 || ::bind(socket, raw, sizeof *address) != 0) {
            ::close(socket);
            return -1;
        }
    }
    if (::listen(socket, 16) != 0) {
        ::close(socket);
        ::unlink(path.c_str());
        return -1;
    }
    return socket;
}

void Publish(HWND hwnd, const char16_t* className) {
    const std::filesystem::path path = window_sharing::SocketPath(className);
    Listener& listener = TheListener();
    std::lock_guard<std::mutex> lock(listener.mutex);
    for (const Published& entry : listener.published) {
        if (entry.path == path) return;  // the first window of a class answers for it
    }
    const int socket = Listen(path);
    if (socket < 0) return;
    listener.published.push_back(Published{hwnd, socket, path});
    if (!listener.started) {
        listener.wake.store(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        std::thread(&Run).detach();
        listener.started = true;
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

}  // namespace platform::window::sharing

namespace platform {

bool ShareWindowsWithOtherProcesses() {
    if (!settings::PrivateRuntimeFolder()) return false;
    window::sharing::TheListener().enabled.store(true);
    EnumWindows(&window::sharing::PublishExisting, 0);
    return true;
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
