#pragma once
// Captures everything written to the platform's debug output while it lives.

#include "platform/DebugOutput.h"

#include <mutex>
#include <string>

namespace testkit {

class DebugOutputCapture {
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    // Everything written so far, concatenated.
    std::u16string text() const;
    // Everything written so far, as UTF-8 (for readable test failures).
    std::string utf8() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::u16string text_;
    platform::DebugOutputSink previous_;
};

}  // namespace testkit
