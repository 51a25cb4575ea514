#pragma once
// The registered sinks of the process's log and the dispatching of finished messages to them.
//
// A registration (sink, minimum level, channel filter) accepts a message whose level is at least the minimum
// and whose channel equals the filter; an empty filter accepts every channel. The manager does not own the
// sinks: whoever adds a sink removes it before destroying it. Every operation is thread-safe; sinks are
// called by one thread at a time, in registration order. A sink may log from its Write (the lock is
// recursive).

#include "Bstrlib/BString.h"
#include "Log/ILogSink.h"
#include "Log/LogMessage.h"

#include <list>
#include <mutex>

namespace Log {

class LogManager {
public:
    LogManager() = default;
    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

    // Appends a registration; a null sink adds nothing; a sink may be registered more than once.
    void AddSink(ILogSink* sink, Level minimumLevel, Bstrlib::BString filter);
    // Removes every registration of the sink.
    void RemoveSink(ILogSink* sink);
    // Whether some registration accepts a message of that level on that channel.
    bool IsEnabled(Level level, const Bstrlib::BString& channel) const;

    // A new message on the channel (one reference), dispatched when its last reference goes.
    MessagePtr CreateMessage(Level level, Bstrlib::BString channel);
    // Stamps the current UTC time and hands the text to every accepting sink.
    void Dispatch(Bstrlib::BString text, Level level, Bstrlib::BString channel);

private:
    struct Registration {
        ILogSink* sink;
        Bstrlib::BString filter;
        Level minimumLevel;

        bool Accepts(Level level, const Bstrlib::BString& channel) const;
    };

    std::list<Registration> registrations_;
    mutable std::recursive_mutex mutex_;
};

}  // namespace Log
