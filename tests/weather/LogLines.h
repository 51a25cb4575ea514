#pragma once
// A log channel for the weather code under test that keeps every line as "level|text".

#include "Log/LogManager.h"
#include "Log/Logger.h"
#include "platform/Text.h"

#include <string>
#include <vector>

namespace weathertest {

class LogLines : public Log::ILogSink {
public:
    explicit LogLines(const char16_t* channel) : m_Log(new Log::Logger(m_Manager, Bstrlib::BString(channel))) {
        m_Manager.AddSink(this, 0, {});
    }
    ~LogLines() override { m_Manager.RemoveSink(this); }

    void Write(boost::posix_time::ptime, Log::Level level, Bstrlib::BString, Bstrlib::BString text) override {
        m_Lines.push_back(std::to_string(level) + "|" +
                          platform::Utf16ToUtf8(std::u16string_view(text.data(), static_cast<std::size_t>(text.length()))));
    }

    Log::IScopedLog& log() { return *m_Log; }
    const Log::ScopedLogPtr& channel() const { return m_Log; }
    const std::vector<std::string>& lines() const { return m_Lines; }
    // The lines at level 2 and above: what a reader of the log is warned about.
    std::vector<std::string> warnings() const {
        std::vector<std::string> kept;
        for (const std::string& line : m_Lines) {
            if (line[0] >= '2') kept.push_back(line);
        }
        return kept;
    }
    void clear() { m_Lines.clear(); }

private:
    Log::LogManager m_Manager;
    Log::ScopedLogPtr m_Log;
    std::vector<std::string> m_Lines;
};

}  // namespace weathertest
