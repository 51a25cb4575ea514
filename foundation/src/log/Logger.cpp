/*
 * Ties a channel name to a shared LogManager, which does the actual work. Sinks added here belong
 * to the manager's common list, so without a filter they also receive other loggers' channels.
 * Overloads without a level pass 0.
 */
#include "Log/Logger.h"

#include <utility>

namespace Log {

Logger::Logger(LogManager& manager, Bstrlib::BString name) : manager_(manager), name_(std::move(name)) {}

void Logger::AddSink(ILogSink* sink, Level minimumLevel, Bstrlib::BString filter) {
    manager_.AddSink(sink, minimumLevel, std::move(filter));
}

void Logger::AddSink(ILogSink* sink, Bstrlib::BString filter) { manager_.AddSink(sink, 0, std::move(filter)); }

void Logger::AddSink(ILogSink* sink, Level minimumLevel) { manager_.AddSink(sink, minimumLevel, {}); }

void Logger::AddSink(ILogSink* sink) { manager_.AddSink(sink, 0, {}); }

void Logger::RemoveSink(ILogSink* sink) { manager_.RemoveSink(sink); }

bool Logger::IsEnabled(Level level) const { return manager_.IsEnabled(level, name_); }

// The child carries the given name alone, without this logger's name in front.
ScopedLogPtr Logger::GetChild(Bstrlib::BString name) const { return ScopedLogPtr(new Logger(manager_, std::move(name))); }

MessagePtr Logger::Stream(Level level) { return manager_.CreateMessage(level, name_); }

}  // namespace Log
