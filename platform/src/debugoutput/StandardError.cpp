#include "StandardError.h"

#include "Channel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace platform::debug_output {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

// What standard error named when its channel was made: a change (a redirection) makes a new one.
struct Current {
    std::mutex mutex;  // held only to read or replace the fields, never while writing
    dev_t device = 0;
    ino_t inode = 0;
    std::optional<Channel> channel;
};

// A text that went out in part: the channel it goes to, and how much of it did.
struct Started {
    Channel channel;
    std::string text;
    std::size_t done = 0;
};

// Who writes standard error: one text at a time, each finished before the next begins.
class Writer {
public:
    // Waits until no other text is being written, or until the deadline; whether this caller may write now.
    bool TakeTurn(Deadline deadline) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!free_.wait_until(lock, deadline, [this] { return !writing_; })) return false;
        writing_ = true;
        return true;
    }

    void GiveTurnBack() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            writing_ = false;
        }
        free_.notify_one();
    }

    // Texts dropped since the last one that got through; any thread.
    std::atomic<std::uint64_t> dropped{0};
    // The holder of the turn's alone: a text that went out in part, and whether the channel is within a line.
    std::optional<Started> started;
    bool withinLine = false;

private:
    std::mutex mutex_;
    std::condition_variable free_;
    bool writing_ = false;
};

// Both are kept to the very end: any thread may still write.
Current& TheCurrent() {
    static Current* const current = new Current;
    return *current;
}

Writer& TheWriter() {
    static Writer* const writer = new Writer;
    return *writer;
}

// The channel for what standard error names now; none when it names nothing.
std::optional<Channel> CurrentChannel() {
    struct stat now {};
    if (::fstat(STDERR_FILENO, &now) != 0) return std::nullopt;
    Current& current = TheCurrent();
    std::lock_guard<std::mutex> lock(current.mutex);
    if (!current.channel || current.device != now.st_dev || current.inode != now.st_ino) {
        current.channel = MakeChannel(now.st_mode);
        current.device = now.st_dev;
        current.inode = now.st_ino;
    }
    return current.channel;
}

enum class Progress {
    Whole,       // the text is out
    Unfinished,  // the reader took nothing more before the deadline
    Failed,      // the channel refuses it (no reader: EPIPE; EIO; a full disk)
};

// Writes the text on from `done` until it is out or the deadline passes.
Progress WriteOn(const Channel& channel, std::string_view text, std::size_t& done, Deadline deadline) {
    while (done < text.size()) {
        const ssize_t written = WriteSome(channel, text.substr(done));
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitForMore(channel, deadline)) return Progress::Unfinished;
        } else {
            return Progress::Failed;
        }
    }
    return Progress::Whole;
}

std::string DroppedNotice(std::uint64_t count, bool withinLine) {
    return std::string(withinLine ? "\n" : "") + "(" + std::to_string(count) + (count == 1 ? " text" : " texts") +
           " of debug output dropped: their reader did not take them)\n";
}

// Writes the text whole or not at all while holding the turn.
void WriteInTurn(Writer& writer, const Channel& channel, std::string_view text, Deadline deadline) {
    // A text begun before is finished first: no other text ever comes between its parts.
    if (writer.started) {
        Started& started = *writer.started;
        const Progress progress = WriteOn(started.channel, started.text, started.done, deadline);
        if (progress == Progress::Unfinished) {
            writer.dropped.fetch_add(1);
            return;
        }
        writer.withinLine = progress == Progress::Whole && started.text.back() != '\n';
        writer.started.reset();
    }
    // The texts dropped before this one are told in a line of their own ahead of it, and only with it.
    const std::uint64_t noticed = writer.dropped.load();
    std::string withNotice;
    if (noticed > 0) withNotice = DroppedNotice(noticed, writer.withinLine).append(text);
    const std::string_view whole = noticed > 0 ? std::string_view(withNotice) : text;
    // Not begun unless the reader has room for it all: a text the reader does not take in time is dropped whole.
    if (!WaitForRoom(channel, whole.size(), deadline)) {
        writer.dropped.fetch_add(1);
        return;
    }
    writer.dropped.fetch_sub(noticed);
    std::size_t done = 0;
    switch (WriteOn(channel, whole, done, deadline)) {
    case Progress::Whole:
        break;
    case Progress::Unfinished:
        // The reader slowed within the text (a text longer than the channel holds, or another program writing
        // into it too): the rest goes out ahead of the next text.
        writer.started = Started{channel, std::string(whole), done};
        break;
    case Progress::Failed:
        writer.dropped.fetch_add(done < whole.size() - text.size() ? noticed + 1 : 1);
        break;
    }
    if (done > 0) writer.withinLine = whole[done - 1] != '\n';
}

}  // namespace

void WriteToStandardError(std::string_view text) {
    Writer& writer = TheWriter();
    // Behind (texts were dropped, none got through since): the reader stopped, and this text does not wait.
    const Deadline now = std::chrono::steady_clock::now();
    const Deadline deadline = writer.dropped.load() > 0 ? now : now + kReaderWait;
    const std::optional<Channel> channel = CurrentChannel();
    if (!channel || !writer.TakeTurn(deadline)) {
        writer.dropped.fetch_add(1);
        return;
    }
    WriteInTurn(writer, *channel, text, deadline);
    writer.GiveTurnBack();
}

}  // namespace platform::debug_output
