#include "platform/DebugOutput.h"

#include "platform/Text.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace platform {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugOutputSink& CurrentSink() {
    static DebugOutputSink sink;
    return sink;
}

// Read without the lock by writers deciding whether to format at all.
std::atomic<bool>& Discarding() {
    static std::atomic<bool> discarding{false};
    return discarding;
}

// Writes the line to standard error. A write that fails (its reader gone: EPIPE; EIO; a full disk) drops the
// rest of the line: the output is a courtesy, and nothing the process does may hang on or end by it.
void WriteToStderr(std::u16string_view text) {
    const std::string utf8 = Utf16ToUtf8(text);
    std::size_t done = 0;
    while (done < utf8.size()) {
        const ssize_t written = ::write(STDERR_FILENO, utf8.data() + done, utf8.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace

void OutputDebugString(std::u16string_view text) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Discarding().load(std::memory_order_relaxed)) {
        return;
    }
    if (CurrentSink()) {
        CurrentSink()(text);
    } else {
        WriteToStderr(text);
    }
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    DebugOutputSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    Discarding().store(false, std::memory_order_relaxed);
    return previous;
}

DebugOutputSink DiscardDebugOutput() {
    std::lock_guard<std::mutex> lock(SinkMutex());
    DebugOutputSink previous = std::move(CurrentSink());
    CurrentSink() = nullptr;
    Discarding().store(true, std::memory_order_relaxed);
    return previous;
}

bool IsDebugOutputEnabled() { return !Discarding().load(std::memory_order_relaxed); }

}  // namespace platform
