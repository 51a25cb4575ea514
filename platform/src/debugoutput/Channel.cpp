#include "Channel.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

namespace platform::debug_output {
namespace {

// How soon the room is looked at again: a descriptor says when its reader took anything, not when it took enough.
constexpr std::chrono::milliseconds kLookAgain{5};

// What the channel holds at most, and how much of it is free now.
struct Room {
    std::size_t free;
    std::size_t capacity;
};

std::optional<Room> PipeRoom(int descriptor) {
    const int size = ::fcntl(descriptor, F_GETPIPE_SZ);
    int queued = 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    if (size <= 0 || page <= 0 || ::ioctl(descriptor, FIONREAD, &queued) != 0 || queued < 0) return std::nullopt;
    // A pipe holds whole pages. Each write fills the page written last before it takes new ones, so the bytes
    // queued fill their pages but for the one the reader is in and the one written last.
    const auto pageSize = static_cast<std::size_t>(page);
    const std::size_t pages = static_cast<std::size_t>(size) / pageSize;
    const auto bytes = static_cast<std::size_t>(queued);
    const std::size_t used = bytes == 0 ? 0 : (bytes + pageSize - 1) / pageSize + 1;
    return Room{used >= pages ? 0 : (pages - used) * pageSize, pages * pageSize};
}

std::optional<Room> SocketRoom(int descriptor) {
    int capacity = 0;
    socklen_t length = sizeof capacity;
    int queued = 0;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &capacity, &length) != 0 || capacity <= 0 ||
        ::ioctl(descriptor, SIOCOUTQ, &queued) != 0 || queued < 0) {
        return std::nullopt;
    }
    const auto whole = static_cast<std::size_t>(capacity);
    const auto bytes = static_cast<std::size_t>(queued);
    return Room{bytes >= whole ? 0 : whole - bytes, whole};
}

// None for a channel whose room cannot be known (a terminal: its driver says what it queued, not what it holds).
std::optional<Room> MeasureRoom(const Channel& channel) {
    const int descriptor = channel.descriptor->number;
    if (S_ISFIFO(channel.mode)) return PipeRoom(descriptor);
    if (S_ISSOCK(channel.mode)) return SocketRoom(descriptor);
    return std::nullopt;
}

// What poll says of the descriptor's writing side within the wait (0: at once).
short WritingState(int descriptor, int milliseconds) {
    for (;;) {
        pollfd state{descriptor, POLLOUT, 0};
        const int result = ::poll(&state, 1, milliseconds);
        if (result < 0 && errno == EINTR) continue;
        return result > 0 ? state.revents : 0;
    }
}

bool HasRoom(const Channel& channel, std::size_t size) {
    const short state = WritingState(channel.descriptor->number, 0);
    // No reader any more: the write fails at once, and says so.
    if ((state & (POLLERR | POLLHUP)) != 0) return true;
    const std::optional<Room> room = MeasureRoom(channel);
    if (!room) return (state & POLLOUT) != 0;
    return size <= room->capacity ? size <= room->free : room->free == room->capacity;
}

}  // namespace

Descriptor::~Descriptor() {
    if (number != STDERR_FILENO) ::close(number);
}

Channel MakeChannel(mode_t mode) {
    if (S_ISREG(mode)) return Channel{std::make_shared<Descriptor>(STDERR_FILENO), Way::Plain, mode};
    if (S_ISSOCK(mode)) return Channel{std::make_shared<Descriptor>(STDERR_FILENO), Way::Send, mode};
    // Opened anew, the pipe or terminal gets a file description of this process alone: its O_NONBLOCK changes
    // nothing for the other processes that share standard error's description (a shell, a terminal's jobs).
    const int own = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) return Channel{std::make_shared<Descriptor>(own), Way::OwnNonBlock, mode};
    return Channel{std::make_shared<Descriptor>(STDERR_FILENO), Way::PollFirst, mode};
}

bool WaitForRoom(const Channel& channel, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    if (channel.way == Way::Plain) return true;
    for (;;) {
        if (HasRoom(channel, size)) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kLookAgain, deadline - now));
    }
}

ssize_t WriteSome(const Channel& channel, std::string_view text) {
    const int descriptor = channel.descriptor->number;
    for (;;) {
        const ssize_t written = channel.way == Way::Send
                                    ? ::send(descriptor, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                                    : ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        return written;
    }
}

bool WaitForMore(const Channel& channel, std::chrono::steady_clock::time_point deadline) {
    if (channel.way == Way::Plain) return true;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) return false;
        if (WritingState(channel.descriptor->number, static_cast<int>(left.count())) != 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

}  // namespace platform::debug_output
