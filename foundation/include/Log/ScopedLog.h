#pragma once
// A log channel as callers see it: a name bound to a log manager, counted intrusively (the last reference
// deletes it). Messages are composed with Stream:
//     log->Stream(1)->GetStream() << u"loaded " << count << u" items\n";
// The message is dispatched when the temporary reference goes, at the end of the statement.

#include "Bstrlib/BString.h"
#include "Log/ILogSink.h"
#include "Log/LogMessage.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

namespace Log {

class IScopedLog : public boost::intrusive_ref_counter<IScopedLog, boost::thread_safe_counter> {
public:
    virtual ~IScopedLog() = default;

    // Registers the sink on the channel's manager; the level defaults to 0, the filter to empty (every
    // channel).
    virtual void AddSink(ILogSink* sink, Level minimumLevel, Bstrlib::BString filter) = 0;
    virtual void AddSink(ILogSink* sink, Bstrlib::BString filter) = 0;
    virtual void AddSink(ILogSink* sink, Level minimumLevel) = 0;
    virtual void AddSink(ILogSink* sink) = 0;
    // Removes every registration of the sink from the manager.
    virtual void RemoveSink(ILogSink* sink) = 0;
    // Whether a message of that level on this channel reaches any sink.
    virtual bool IsEnabled(Level level) const = 0;
    // A new channel of the same manager named name (the name replaces this channel's, it is not appended).
    virtual boost::intrusive_ptr<IScopedLog> GetChild(Bstrlib::BString name) const = 0;
    // A new message on this channel.
    virtual MessagePtr Stream(Level level) = 0;
};

using ScopedLogPtr = boost::intrusive_ptr<IScopedLog>;

}  // namespace Log

// Callers name the channel interface Parvel::Log::IScopedLog as well; it is one namespace.
namespace Parvel {
namespace Log = ::Log;
}
