#pragma once
// Collects every line delivered to the engine's trace event while it lives.

#include "ondrel/Debug.h"
#include "platform/Text.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

class TraceCapture {
public:
    TraceCapture() { ondrel::Debug::OnTrace.Connect(this, &TraceCapture::OnTrace); }
    ~TraceCapture() { ondrel::Debug::OnTrace.Disconnect(this, &TraceCapture::OnTrace); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // The lines so far, as UTF-8 for readable failures.
    std::vector<std::string> Lines() const {
        const std::lock_guard<std::mutex> guard(mutex_);
        std::vector<std::string> lines;
        for (const std::u16string& line : lines_) {
            lines.push_back(platform::Utf16ToUtf8(line));
        }
        return lines;
    }

    std::vector<std::u16string> Units() const {
        const std::lock_guard<std::mutex> guard(mutex_);
        return lines_;
    }

private:
    void OnTrace(const char16_t* text) {
        const std::lock_guard<std::mutex> guard(mutex_);
        lines_.emplace_back(text);
    }

    mutable std::mutex mutex_;
    std::vector<std::u16string> lines_;
};

// Whether any line so far contains `part`.
inline bool HasLine(const TraceCapture& trace, const std::string& part) {
    const std::vector<std::string> lines = trace.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}
