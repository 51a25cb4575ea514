#include "StandardError.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform::debug_output {
namespace {

// How a text reaches standard error without waiting longer than allowed.
enum class Way {
    Plain,        // a regular file: its writes wait on no reader
    Send,         // a socket: each send is made non-blocking by itself
    OwnNonBlock,  // a pipe or terminal, through a non-blocking description of its own
    PollFirst,    // no description of its own could be had: a wait for room, then a plain write
};

// Closes the description when the last writer using it is done.
struct Descriptor {
    int number;
    explicit Descriptor(int n) : number(n) {}
    ~Descriptor() {
        if (number != STDERR_FILENO) ::close(number);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

struct Output {
    std::shared_ptr<const Descriptor> descriptor;
    Way way = Way::Plain;
};

// What standard error named when its output was made: a change (a redirection) makes a new one.
struct Current {
    std::mutex mutex;  // held only to read or replace the fields, never while writing
    dev_t device = 0;
    ino_t inode = 0;
    Output output;
};

Current& TheCurrent() {
    static Current* const current = new Current;  // kept to the very end: any thread may still write
    return *current;
}

// Texts dropped since the last one that got through.
std::atomic<std::uint64_t>& Dropped() {
    static std::atomic<std::uint64_t> dropped{0};
    return dropped;
}

Output MakeOutput(mode_t mode) {
    if (S_ISREG(mode)) return Output{std::make_shared<Descriptor>(STDERR_FILENO), Way::Plain};
    if (S_ISSOCK(mode)) return Output{std::make_shared<Descriptor>(STDERR_FILENO), Way::Send};
    // Opened anew, the pipe or terminal gets a file description of this process alone: its O_NONBLOCK changes
    // nothing for the other processes that share standard error's description (a shell, a terminal's jobs).
    const int own = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) return Output{std::make_shared<Descriptor>(own), Way::OwnNonBlock};
    return Output{std::make_shared<Descriptor>(STDERR_FILENO), Way::PollFirst};
}

// The output for what standard error names now; none when it names nothing.
std::optional<Output> CurrentOutput() {
    struct stat now {};
    if (::fstat(STDERR_FILENO, &now) != 0) return std::nullopt;
    Current& current = TheCurrent();
    std::lock_guard<std::mutex> lock(current.mutex);
    if (!current.output.descriptor || current.device != now.st_dev || current.inode != now.st_ino) {
        current.output = MakeOutput(now.st_mode);
        current.device = now.st_dev;
        current.inode = now.st_ino;
    }
    return current.output;
}

// Whether the descriptor takes more before the deadline; an error or hang-up counts as yes (the write then fails).
bool RoomBefore(int descriptor, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) return false;
        pollfd ready{descriptor, POLLOUT, 0};
        const int result = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (result < 0 && errno == EINTR) continue;
        return result > 0;
    }
}

// Writes the whole text unless the reader takes nothing until the deadline or the write fails.
bool WriteWithin(const Output& output, std::string_view text, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const int descriptor = output.descriptor->number;
    std::size_t done = 0;
    while (done < text.size()) {
        if (output.way == Way::PollFirst && !RoomBefore(descriptor, deadline)) return false;
        const char* rest = text.data() + done;
        const std::size_t size = text.size() - done;
        const ssize_t written = output.way == Way::Send
                                    ? ::send(descriptor, rest, size, MSG_DONTWAIT | MSG_NOSIGNAL)
                                    : ::write(descriptor, rest, size);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && RoomBefore(descriptor, deadline)) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

std::string DroppedNotice(std::uint64_t count) {
    return "(" + std::to_string(count) + (count == 1 ? " text" : " texts") +
           " of debug output dropped: their reader did not take them)\n";
}

}  // namespace

void WriteToStandardError(std::string_view text) {
    const std::optional<Output> output = CurrentOutput();
    if (!output) {
        Dropped().fetch_add(1);
        return;
    }
    // Behind (texts were dropped, none got through since): the reader stopped, and this text does not wait.
    const std::uint64_t behind = Dropped().exchange(0);
    const std::chrono::milliseconds wait = behind > 0 ? std::chrono::milliseconds(0) : kReaderWait;
    if (behind > 0 && !WriteWithin(*output, DroppedNotice(behind), wait)) {
        Dropped().fetch_add(behind + 1);
        return;
    }
    if (!WriteWithin(*output, text, wait)) Dropped().fetch_add(1);
}

}  // namespace platform::debug_output
