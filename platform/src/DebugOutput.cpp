#include "platform/DebugOutput.h"

#include "debugoutput/StandardError.h"

#include "platform/Text.h"

#include <atomic>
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

}  // namespace

void OutputDebugString(std::u16string_view text) {
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        if (Discarding().load(std::memory_order_relaxed)) {
            return;
        }
        if (CurrentSink()) {
            CurrentSink()(text);
            return;
        }
    }
    // Outside the sink's lock: a reader that is slow to take the text holds up no change of sink, and other
    // writers of standard error only for as long as a text may wait.
    debug_output::WriteToStandardError(Utf16ToUtf8(text));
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
