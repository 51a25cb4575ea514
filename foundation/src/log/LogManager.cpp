/*
 * Passes finished messages to the registered sinks whose minimum level and channel filter accept
 * them. A message from CreateMessage comes back through Dispatch when it is destroyed. The mutex
 * stays held while sinks write; being recursive, it lets a sink query or log on the same thread.
 */
#include "Log/LogManager.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <utility>

namespace Log {

bool LogManager::Registration::Accepts(Level level, const Bstrlib::BString& channel) const {
    // An empty filter takes every channel; otherwise the whole name must match, so "Net" does not
    // take "Net.Http".
    return level >= minimumLevel && (filter.length() == 0 || filter == channel);
}

void LogManager::AddSink(ILogSink* sink, Level minimumLevel, Bstrlib::BString filter) {
    if (sink == nullptr) return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    registrations_.push_back(Registration{sink, std::move(filter), minimumLevel});
}

void LogManager::RemoveSink(ILogSink* sink) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // One sink may be registered several times with different filters, and all its registrations
    // go at once.
    registrations_.remove_if([sink](const Registration& registration) { return registration.sink == sink; });
}

bool LogManager::IsEnabled(Level level, const Bstrlib::BString& channel) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const Registration& registration : registrations_) {
        if (registration.Accepts(level, channel)) return true;
    }
    return false;
}

MessagePtr LogManager::CreateMessage(Level level, Bstrlib::BString channel) {
    return MessagePtr(new LogMessage(*this, level, std::move(channel)));
}

void LogManager::Dispatch(Bstrlib::BString text, Level level, Bstrlib::BString channel) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const boost::posix_time::ptime now = boost::posix_time::microsec_clock::universal_time();
    for (const Registration& registration : registrations_) {
        if (registration.Accepts(level, channel)) registration.sink->Write(now, level, channel, text);
    }
}

}  // namespace Log
