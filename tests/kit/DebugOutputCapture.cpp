/*
 * Installs a debug output sink that gathers text under a mutex, so one thread may write while
 * another reads.
 */
#include "kit/DebugOutputCapture.h"

#include "platform/Text.h"

namespace testkit {

DebugOutputCapture::DebugOutputCapture() {
    previous_ = platform::SetDebugOutputSink([this](std::u16string_view text) {
        std::lock_guard<std::mutex> lock(mutex_);
        text_.append(text);
    });
}

// Puts the earlier sink back, so nested captures must end in the reverse order of their creation.
DebugOutputCapture::~DebugOutputCapture() { platform::SetDebugOutputSink(std::move(previous_)); }

std::u16string DebugOutputCapture::text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}

std::string DebugOutputCapture::utf8() const { return platform::Utf16ToUtf8(text()); }

void DebugOutputCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    text_.clear();
}

}  // namespace testkit
