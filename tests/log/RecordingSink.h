/*
 * Stores messages as copies under a mutex, so tests can log from several threads and compare
 * afterwards. Write appends in order of arrival, and readers work on a copy of the list, so later
 * messages do not disturb them.
 */
#pragma once
// A sink that keeps every message it receives.

#include "Log/ILogSink.h"
#include "platform/Text.h"

#include <mutex>
#include <string>
#include <vector>

namespace logtest {

struct Entry {
    boost::posix_time::ptime time;
    Log::Level level;
    std::u16string channel;
    std::u16string text;
};

class RecordingSink final : public Log::ILogSink {
public:
    void Write(boost::posix_time::ptime time, Log::Level level, Bstrlib::BString channel,
               Bstrlib::BString text) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(Entry{time, level, ToString(channel), ToString(text)});
    }

    std::vector<Entry> entries() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }

    // "channel|text" of each entry, readable in failure messages.
    std::vector<std::string> lines() const {
        std::vector<std::string> lines;
        // entries() takes the lock itself; holding it here as well would deadlock, as std::mutex
        // is not recursive.
        for (const Entry& entry : entries()) {
            lines.push_back(platform::Utf16ToUtf8(entry.channel) + "|" + platform::Utf16ToUtf8(entry.text));
        }
        return lines;
    }

    static std::u16string ToString(const Bstrlib::BString& text) {
        // Built from the length, so NUL units inside a text are kept.
        return std::u16string(text.data(), static_cast<std::size_t>(text.length()));
    }

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace logtest
