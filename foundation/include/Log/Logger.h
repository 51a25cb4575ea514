#pragma once
// The log channel: a name bound to a log manager (not owned; it must outlive the channel).

#include "Log/LogManager.h"
#include "Log/ScopedLog.h"

namespace Log {

class Logger final : public IScopedLog {
public:
    Logger(LogManager& manager, Bstrlib::BString name);

    void AddSink(ILogSink* sink, Level minimumLevel, Bstrlib::BString filter) override;
    void AddSink(ILogSink* sink, Bstrlib::BString filter) override;
    void AddSink(ILogSink* sink, Level minimumLevel) override;
    void AddSink(ILogSink* sink) override;
    void RemoveSink(ILogSink* sink) override;
    bool IsEnabled(Level level) const override;
    ScopedLogPtr GetChild(Bstrlib::BString name) const override;
    MessagePtr Stream(Level level) override;

private:
    LogManager& manager_;
    Bstrlib::BString name_;
};

}  // namespace Log
